/*
 * Appends records to a byte vector, with calls that chain because each returns the builder.
 * Nothing is checked or completed, so a test can write broken streams as easily as good ones and
 * has to supply ids, counts and the end record itself.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"

// Hand-made MS-NRBF streams for reader tests, byte by byte.
struct StreamBuilder {
  // Open to the tests, which cut bytes off the end and work out error offsets from the size.
  std::vector<uint8_t> bytes;

  StreamBuilder& U8(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  StreamBuilder& I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    // Lowest byte first: 300 becomes 2C 01 00 00, and -1 becomes FF four times.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  StreamBuilder& I64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  StreamBuilder& Str(const std::string& s) {
    auto n = static_cast<uint32_t>(s.size());
    // Seven bits per byte, lowest first, with the top bit set while more follow: 300 gives AC 02.
    // The loop runs at least once, so an empty string still gets its length byte 0.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  StreamBuilder& Raw(const std::vector<uint8_t>& raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& End() { return U8(11); }
  StreamBuilder& Library(int32_t id, const std::string& name = "Lib") { return U8(12).I32(id).Str(name); }
  // SystemClassWithMembersAndTypes with Int32 members named a, b, ...; values follow.
  StreamBuilder& IntClass(int32_t id, const std::string& name, int members) {
    U8(4).I32(id).Str(name).I32(members);
    // The format groups names, type codes and primitive types, so one loop per group is needed
    // rather than one per member.
    for (int i = 0; i < members; ++i) Str(std::string(1, static_cast<char>('a' + i)));
    for (int i = 0; i < members; ++i) U8(0);
    for (int i = 0; i < members; ++i) U8(8);
    return *this;
  }
  // SystemClassWithMembersAndTypes with one Object member "o"; its value record follows.
  StreamBuilder& ObjectClass(int32_t id, const std::string& name = "Box") { return U8(4).I32(id).Str(name).I32(1).Str("o").U8(2); }
};

inline std::vector<uint8_t> SampleBytes(const std::string& name) { return test_files::DataBytes("nrbf/" + name); }
