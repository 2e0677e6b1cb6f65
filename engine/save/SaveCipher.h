#pragma once
// The encrypted save format: a 40-byte header (magic "ZSE1", version, KDF and cipher ids, a reserved
// byte, PBKDF2 iterations, salt, nonce), the AES-256-GCM ciphertext and its 16-byte tag. The header is
// the associated data and nothing depends on the path, so a byte copy stays readable anywhere.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::save {

// A key derived from a password and a salt; kept by a file object and by SaveKeyCache, so that each
// salt is derived once in a run.
struct SaveKey {
    std::string password;
    std::array<uint8_t, 16> salt{};
    uint32_t iterations = 0;
    std::array<uint8_t, 32> key{};
    bool valid = false;
};

struct SaveCipherHeader {
    std::array<uint8_t, 16> salt{};
    uint32_t iterations = 0;
    std::array<uint8_t, 12> nonce{};
};

class SaveCipher {
public:
    static constexpr size_t kHeaderSize = 40;
    static constexpr size_t kTagSize = 16;
    static constexpr uint32_t kIterations = 100000;
    // A crafted header must not be able to stall the start with a huge count.
    static constexpr uint32_t kMinIterations = 10000;
    static constexpr uint32_t kMaxIterations = 1000000;

    static bool HasMagic(std::string_view bytes);
    // PBKDF2-HMAC-SHA256 through OpenSSL EVP. Files go through SaveKeyCache, which calls this once per
    // salt; safe on any thread.
    static SaveKey DeriveKey(const std::string& password, const std::array<uint8_t, 16>& salt,
                             uint32_t iterations);
    // Test hook: the derivations run so far in this process.
    static uint64_t DerivationCount();
    // Header, ciphertext and tag, with a fresh nonce. Throws std::runtime_error when OpenSSL fails.
    static std::string Encrypt(std::string_view plaintext, const SaveKey& key);
    // Checks the header (SaveReadError naming `shownPath`) without deriving anything.
    static SaveCipherHeader ReadHeader(std::string_view bytes, const std::string& shownPath);
    // The plaintext; a wrong key or any changed byte is SaveReadError WrongPasswordOrDamaged.
    static std::string Decrypt(std::string_view bytes, const SaveKey& key, const std::string& shownPath);
};

} // namespace engine::save
