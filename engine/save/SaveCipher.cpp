/*
 * Turns a save's text into an AES-256-GCM file under a key that PBKDF2 makes from a password, and
 * back. To read, a caller takes the salt and iteration count from ReadHeader, gets the key for
 * them, and passes it to Decrypt, which checks the header again and takes the nonce from it. The
 * header stays readable but is authenticated with the body, so a change to either shows up at the
 * tag. Failures throw std::runtime_error when writing and SaveReadError when reading.
 */
#include "engine/save/SaveCipher.h"

#include "engine/save/SaveReadError.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace engine::save {

namespace {

constexpr char kMagic[4] = {'Z', 'S', 'E', '1'};
constexpr uint8_t kVersion = 1;
constexpr uint8_t kKdfPbkdf2Sha256 = 1;
constexpr uint8_t kCipherAes256Gcm = 1;
// The salt follows 4 magic bytes, 4 single-byte fields and the 4-byte count; its 16 bytes put the
// nonce at 28, whose 12 bytes end at kHeaderSize, 40.
constexpr size_t kSaltOffset = 12;
constexpr size_t kNonceOffset = 28;

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Atomic because keys may be derived on several threads at once.
std::atomic<uint64_t> gDerivations{0};

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

bool SaveCipher::HasMagic(std::string_view bytes) {
    // The size is tested first, so memcmp does not read past a shorter text.
    return bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0;
}

SaveKey SaveCipher::DeriveKey(const std::string& password, const std::array<uint8_t, 16>& salt,
                              uint32_t iterations) {
    // Counted before the work, so a derivation that fails is counted too.
    ++gDerivations;
    SaveKey key;
    // The inputs stay with the key so that its holder can tell when the password or count has
    // changed and a new key is due.
    key.password = password;
    key.salt = salt;
    key.iterations = iterations;
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                          static_cast<int>(key.key.size()), key.key.data()) != 1)
        throw std::runtime_error("key derivation failed");
    key.valid = true;
    return key;
}

uint64_t SaveCipher::DerivationCount() {
    return gDerivations.load();
}

std::string SaveCipher::Encrypt(std::string_view plaintext, const SaveKey& key) {
    // GCM ciphertext is as long as its plaintext, so the final size is known at once: 100 bytes of
    // text make 156.
    std::string out(kHeaderSize + plaintext.size() + kTagSize, '\0');
    auto* header = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(header, kMagic, 4);
    header[4] = kVersion;
    header[5] = kKdfPbkdf2Sha256;
    header[6] = kCipherAes256Gcm;
    header[7] = 0;
    // Lowest byte first whatever the machine's byte order: 100000 is stored as A0 86 01 00.
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<unsigned char>(key.iterations >> (8 * i));
    std::memcpy(header + kSaltOffset, key.salt.data(), key.salt.size());
    unsigned char* nonce = header + kNonceOffset;
    // One key serves many saves, and GCM loses both secrecy and authentication if a nonce repeats
    // under the same key, so each call draws a new one.
    if (RAND_bytes(nonce, 12) != 1)
        throw std::runtime_error("no random bytes for a nonce");

    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    unsigned char* body = header + kHeaderSize;
    // The cipher is chosen before the nonce length, and the length before the key and nonce are
    // set. The update with a null output feeds the header in as associated data, so every header
    // byte must be final by now.
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), nullptr, &length, header, static_cast<int>(kHeaderSize)) != 1)
        throw std::runtime_error("encryption failed");
    // EVP counts in int; feed large plaintexts in slices.
    size_t done = 0;
    while (done < plaintext.size()) {
        const size_t slice = std::min<size_t>(plaintext.size() - done, 1 << 30);
        if (EVP_EncryptUpdate(context.get(), body + done, &length, Bytes(plaintext) + done,
                              static_cast<int>(slice)) != 1)
            throw std::runtime_error("encryption failed");
        done += static_cast<size_t>(length);
    }
    // For GCM this adds no bytes but completes the tag, which can be fetched only afterwards.
    if (EVP_EncryptFinal_ex(context.get(), body + done, &length) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                            body + plaintext.size()) != 1)
        throw std::runtime_error("encryption failed");
    return out;
}

SaveCipherHeader SaveCipher::ReadHeader(std::string_view bytes, const std::string& shownPath) {
    if (!HasMagic(bytes)) {
        // A first character of '{' after white space suggests a raw save opened with a password,
        // which gets its own reason. Empty or blank input counts as not a save file.
        const size_t first = bytes.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos && bytes[first] == '{')
            throw SaveReadError(shownPath, SaveReadReason::RawOpenedEncrypted);
        throw SaveReadError(shownPath, SaveReadReason::NotASaveFile);
    }
    // Exactly 56 bytes is an empty plaintext and passes. SaveFile::PrepareKeys hands over just
    // those first 56 bytes of a file, so a stricter length check here would stop it from preparing
    // keys.
    if (bytes.size() < kHeaderSize + kTagSize)
        throw SaveReadError(shownPath, SaveReadReason::WrongPasswordOrDamaged, "truncated");
    const auto* header = Bytes(bytes);
    if (header[4] != kVersion)
        throw SaveReadError(shownPath, SaveReadReason::UnsupportedVersion,
                            "version " + std::to_string(header[4]));
    if (header[5] != kKdfPbkdf2Sha256 || header[6] != kCipherAes256Gcm || header[7] != 0)
        throw SaveReadError(shownPath, SaveReadReason::UnsupportedVersion,
                            "unknown key derivation or cipher");
    SaveCipherHeader out;
    // The cast comes before the shift because a high byte moved up 24 bits could overflow a signed
    // int.
    for (int i = 0; i < 4; ++i)
        out.iterations |= uint32_t(header[8 + i]) << (8 * i);
    // The count is needed to derive the key, before the tag can vouch for it, so its range, both
    // ends included, is checked here.
    if (out.iterations < kMinIterations || out.iterations > kMaxIterations)
        throw SaveReadError(shownPath, SaveReadReason::UnsupportedVersion,
                            "iterations " + std::to_string(out.iterations) + " out of range");
    std::memcpy(out.salt.data(), header + kSaltOffset, out.salt.size());
    std::memcpy(out.nonce.data(), header + kNonceOffset, out.nonce.size());
    return out;
}

std::string SaveCipher::Decrypt(std::string_view bytes, const SaveKey& key, const std::string& shownPath) {
    const SaveCipherHeader header = ReadHeader(bytes, shownPath);
    // Cannot wrap below zero, since ReadHeader has refused anything shorter than header and tag
    // together.
    const size_t bodySize = bytes.size() - kHeaderSize - kTagSize;
    const unsigned char* body = Bytes(bytes) + kHeaderSize;
    std::string plain(bodySize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    std::array<unsigned char, kTagSize> tag{};
    // Copied out because the OpenSSL control call takes a pointer to non-const data.
    std::memcpy(tag.data(), body + bodySize, kTagSize);

    Context context(EVP_CIPHER_CTX_new());
    int length = 0;
    // Repeats Encrypt's setup with the same 40 header bytes as associated data; the tag would not
    // match otherwise.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, 12, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.key.data(), header.nonce.data()) != 1 ||
        EVP_DecryptUpdate(context.get(), nullptr, &length, Bytes(bytes), static_cast<int>(kHeaderSize)) != 1)
        throw SaveReadError(shownPath, SaveReadReason::Unreadable, "decryption could not start");
    size_t done = 0;
    while (done < bodySize) {
        const size_t slice = std::min<size_t>(bodySize - done, 1 << 30);
        if (EVP_DecryptUpdate(context.get(), out + done, &length, body + done, static_cast<int>(slice)) != 1)
            throw SaveReadError(shownPath, SaveReadReason::WrongPasswordOrDamaged);
        done += static_cast<size_t>(length);
    }
    // The tag must be set before the final call, which compares it. Until that succeeds the
    // decrypted bytes are unverified, so they leave this method only afterwards. A wrong password
    // and a changed byte both end in the same mismatch, hence the one shared reason.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) !=
            1 ||
        EVP_DecryptFinal_ex(context.get(), out + done, &length) != 1)
        throw SaveReadError(shownPath, SaveReadReason::WrongPasswordOrDamaged);
    return plain;
}

} // namespace engine::save
