// The table of hot links, shared by all processes, and the plug-in areas that follow them. Links
// count from 1 in table order; a link's number changes when one before it is deleted, and every
// list that names links by number is renumbered with it. The table lives from the opening of a
// structure, which reads it from the links file beside the structure, until the next opening; the
// file is written again after every publication and deletion.
#pragma once

#include <cstdint>

#include "api/field_watch.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"

namespace kz {

// Names are kept and looked up cut to this.
constexpr size_t kHotLinkNameLength = 30;

// 0 when no link has that name and kind.
int FindHotLink(PStringView name, FourCharCode kind);
HotLinkEntry& HotLinkAt(int number);

// Frees what the link owns and takes it out of every list that names it.
void DeleteHotLink(int number);

// The area's record, made with the package key when there is none.
FieldWatchEntry& AreaLinkOf(int32_t reference, int16_t packageKey);

// The area follows the link and, through it, every link that it is chained to, and watches the
// fields they depend on.
void MergeLinkIntoSubscriber(int link, FieldWatchEntry& area);

// Whether link `from` leads to link `to` through the chains, itself included.
bool HotLinkReaches(int from, int to);

// Marks the link and those chained to it as changed: their data are made again when asked for.
// Their subscribers are drawn again.
void MarkHotLinkChanged(int number);

// Queues the area to be drawn again; once is enough.
void AddAreaUpdate(int32_t reference);

// The links file: written aside and renamed, so a failure leaves the old one. A file that is
// damaged, or names what the structure does not have, gives no links. Neither touches the table
// of a structure that is not open.
void WriteHotLinksFile();
void ReadHotLinksFile();
// Empties the table and the areas' records, leaving the file.
void ForgetHotLinks();

}  // namespace kz
