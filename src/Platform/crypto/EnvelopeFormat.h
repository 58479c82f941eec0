#pragma once

// The fixed values of the encrypted envelope (EncryptedData.h) and of the
// password routine. They are the contract with the reader of a package:
// changing any of them makes every package unreadable there.
//
// Container (DER), as the platform's encryption component wraps its data:
//
//   SEQUENCE {
//     OBJECT IDENTIFIER kContentOid                      -- encrypted data
//     [0] {
//       SEQUENCE {
//         OBJECT IDENTIFIER kEncryptedOid                -- encrypted content
//         [0] {
//           SEQUENCE {
//             INTEGER       kVersion
//             INTEGER       kAlgorithmId                 -- RC2
//             INTEGER       kKeyBits                     -- effective key bits
//             OCTET STRING  IV      (kIvBytes, random per package)
//             OCTET STRING  salt    (kSaltBytes, random per package)
//             OCTET STRING  cipher text
//           } } } } }
//
// Key: the first kKeyBytes of SHA-1(UTF-16LE(password) || salt). Cipher:
// RC2-CBC with kKeyBits effective bits, the IV above, PKCS#5 padding. The
// encrypted content is the text as UTF-16LE bytes, without byte-order mark or
// terminator. The container travels as Base64 text in lines of
// kBase64LineLength characters, each ended by CR LF.
//
// The container carries no check value: a wrong password shows only as bad
// padding or as content of odd length, which the reader refuses.

#include <array>
#include <cstddef>

namespace Platform::crypto::format {

// 1.3.6.1.4.1.311.88.3 and 1.3.6.1.4.1.311.88.3.1, as written inside the DER.
inline constexpr unsigned char kContentOid[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x58, 0x03};
inline constexpr unsigned char kEncryptedOid[] = {0x2B, 0x06, 0x01, 0x04, 0x01, 0x82, 0x37, 0x58, 0x03, 0x01};

inline constexpr long kVersion = 0x20000;
inline constexpr long kAlgorithmId = 0x6602;  // RC2
inline constexpr long kKeyBits = 128;         // the maximum key length
inline constexpr int kKeyBytes = kKeyBits / 8;
inline constexpr int kIvBytes = 8;
inline constexpr int kSaltBytes = 16;

inline constexpr int kBase64LineLength = 64;

// The password routine (passwordOf): SHA-1 of the input as 40 upper-case
// hexadecimal digits; four slices of kSliceLength digits, taken at these
// offsets and joined in this order; MD4 of the 16 digits so joined; the first
// kPasswordLength digits of that.
inline constexpr int kSliceLength = 4;
inline constexpr std::array<int, 4> kSliceOffsets = {29, 3, 17, 10};
inline constexpr int kPasswordLength = 16;

}  // namespace Platform::crypto::format
