#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 of the bytes (FIPS 180-4).
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
// The digest as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

// Access codes are stored only as "<salt>:<hex of SHA-256(salt + code)>". The salt is any text
// without ':'. MakeAccessHash builds the stored form (a tool for whoever sets a code);
// AccessCodeMatches compares a typed code with it, exactly (letter case counts), in time that
// does not depend on where the digests differ. A stored value of the wrong form matches nothing.
std::string MakeAccessHash(std::string_view salt, std::string_view code);
bool AccessCodeMatches(std::string_view code, std::string_view stored);

}  // namespace engine
