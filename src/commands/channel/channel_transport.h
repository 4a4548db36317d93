// The process's communication channel: a serial port or a document, through which methods send and
// receive bytes, typed values and records.
//
// Its references are the process record's serial ones: the output and input drivers of a port, or
// one document's reference in both; 0 while there is no channel. A failed or interrupted transfer
// raises its error and sets ChannelStopped, which the commands read to decide OK.
//
// On a serial port everything but single raw bytes travels nibble-encoded: byte b as the two bytes
// 64 + b / 16 and 64 + b % 16.
//
// Serial transfers poll the port and yield between polls; they end with runtime error 52 after the
// time-out (-9990) or when the Command, Shift and Option keys are held together (-9994).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/byte_io.h"

namespace kz {

inline bool ChannelStopped = false;
// What the last read from a document channel gave.
inline int32_t ChannelBytesRead = 0;
// While set, the end of a document is no error, as when a delimited packet is read.
inline bool ChannelQuietAtEnd = false;

bool HasChannel();
bool ChannelIsDocument();

// Closes the process's channel, whatever it is, and leaves none.
void CloseChannel();

// Both raise their errors and set ChannelStopped. Can yield on a serial port.
void ChannelWrite(ByteSpan bytes);
// Reads up to the buffer's size; on a serial port all of it, unless stopped. Answers the count.
int32_t ChannelRead(MutableByteSpan buffer);

// In the channel's encoding: raw on a document, nibbles on a serial port, where each byte goes as
// this many characters.
constexpr uint32_t kCharactersPerCodedByte = 2;
void ChannelWriteCoded(ByteSpan bytes);
// False when the channel stopped before all the bytes came.
bool ChannelReadCoded(MutableByteSpan buffer);

std::vector<uint8_t> EncodeNibbles(ByteSpan bytes);
std::vector<uint8_t> DecodeNibbles(ByteSpan encoded);

}  // namespace kz
