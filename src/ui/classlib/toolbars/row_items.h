// The items of tool bar rows and status groups, made by their four-character kind codes.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"

namespace kz {

class ContainerPane;
class GdiPort;
class Pane;
class ResourceFile;

constexpr FourCharCode kButtonKind = "XBUT"_code;
constexpr FourCharCode kMenuButtonKind = "XMBU"_code;
constexpr FourCharCode kSpacerKind = "XSPC"_code;
constexpr FourCharCode kRadioGroupKind = "XGRP"_code;
constexpr FourCharCode kRightPartKind = "XTAB"_code;

// Where an item goes: the status group makes neither pattern nor line choosers.
enum class ItemHost { Row, StatusGroup };

// The item of a kind the class library makes, reading its own resource `id` of `file`, with the
// command its resource names; null for any other kind, which the caller hands on or skips.
Pane* MakeStockItem(ContainerPane* parent, GdiPort* port, ResourceFile* file, FourCharCode kind,
                    int16_t id, ItemHost host);

}  // namespace kz
