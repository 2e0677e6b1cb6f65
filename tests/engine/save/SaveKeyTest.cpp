/*
 * Counts key derivations to pin down when encrypted save files need a new one and when
 * SaveKeyCache supplies a key already made. Each test reads the derivation counter once its setup
 * is done and compares differences, so earlier work does not matter. A key belongs to a password
 * and a salt; a new file gets a salt of its own, and reopening the file uses that salt again.
 * Clear stands for the start of a new run. Where keys are prepared in the background, WaitIdle has
 * to come before the count is checked.
 */
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveKeyCache.h"
#include "engine/save/SaveReadError.h"

#include "SaveTestSupport.h"

#include <chrono>
#include <future>
#include <vector>

using engine::save::SaveCipher;
using engine::save::SaveFile;
using engine::save::SaveKey;
using engine::save::SaveKeyCache;
using engine::save::SaveReadError;
using engine::save::SaveReadReason;
using engine::save::SaveSettings;
using savetest::kPassword;
using savetest::WriteBytes;

namespace {

class SaveKeyTest : public engine::testing::EngineTest {
protected:
    static uint64_t Derivations() { return SaveCipher::DerivationCount(); }

    static SaveSettings Encrypted(const std::string& path) {
        return SaveSettings::Encrypted(path, kPassword);
    }

    // A file written in an earlier run: its key is not known to this one.
    void WriteInEarlierRun(const std::string& path, int coins) {
        SaveFile file = SaveFile::New(Encrypted(path));
        file.Save("coins", coins);
        file.Sync();
        // Clearing comes last, after Sync has written the file, so that no key used for the write
        // stays in the cache.
        SaveKeyCache::Clear();
    }
};

TEST_F(SaveKeyTest, EachSaltIsDerivedOnceInARun) {
    const uint64_t start = Derivations();
    SaveFile first = SaveFile::New(Encrypted("Save V2/GameProgress1.es3"));
    first.Save("coins", 1);
    first.Sync();
    EXPECT_EQ(Derivations() - start, 1u) << "a new file's salt";

    // Rewriting keeps the file's salt; a fresh salt on each Sync would show up as further
    // derivations.
    first.Save("coins", 2);
    first.Sync();
    SaveFile reopened(Encrypted("Save V2/GameProgress1.es3"));
    EXPECT_EQ(reopened.Load("coins", 0), 2);
    reopened.Save("coins", 3);
    reopened.Sync();
    SaveFile again(Encrypted("Save V2/GameProgress1.es3"));
    EXPECT_EQ(again.Load("coins", 0), 3);
    EXPECT_EQ(Derivations() - start, 1u) << "rewrites and reopens of that file";

    SaveFile second = SaveFile::New(Encrypted("Save V2/GameProgress2.es3"));
    second.Save("coins", 9);
    second.Sync();
    EXPECT_EQ(Derivations() - start, 2u) << "another file has a salt of its own";

    // A wrong password is a key of its own: it is refused as before, and a retry derives nothing new.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            SaveFile wrong(SaveSettings::Encrypted("Save V2/GameProgress2.es3", "WRONGPASS123"));
            ADD_FAILURE() << "opened with a wrong password";
        } catch (const SaveReadError& error) {
            EXPECT_EQ(error.reason(), SaveReadReason::WrongPasswordOrDamaged);
        }
    }
    // Both attempts together add one: the two files' keys made 2, and the wrong password with the
    // second file's salt makes 3.
    EXPECT_EQ(Derivations() - start, 3u);

    // A new run forgets the keys.
    SaveKeyCache::Clear();
    // Only the file that is opened costs a derivation after the reset, so the total goes from 3 to
    // 4 although two files exist.
    SaveFile nextRun(Encrypted("Save V2/GameProgress2.es3"));
    EXPECT_EQ(nextRun.Load("coins", 0), 9);
    EXPECT_EQ(Derivations() - start, 4u);
}

TEST_F(SaveKeyTest, PreparedKeysMakeTheLaterOpensDeriveNothing) {
    WriteInEarlierRun("Save V2/GameProgress1.es3", 1);
    WriteInEarlierRun("Save V2/GameProgress2.es3", 2);
    WriteInEarlierRun("Save V2/GameProgress3.es3", 3);
    WriteBytes(dataDir() / "Save V2/Raw.es3", "{}\n");
    WriteBytes(dataDir() / "Save V2/Damaged.es3", "ZSE1 too short");

    // Taken after the setup, whose three encrypted writes derive keys as well.
    const uint64_t start = Derivations();
    // Only the first three entries call for a key. The missing, unencrypted, damaged and outside
    // files, and the raw settings for a path already listed, must be passed over without an
    // exception and without stopping the rest.
    const std::vector<SaveSettings> files = {
        Encrypted("Save V2/GameProgress1.es3"),
        Encrypted("Save V2/GameProgress2.es3"),
        Encrypted("Save V2/GameProgress3.es3"),
        Encrypted("Save V2/Missing.es3"),
        Encrypted("Save V2/Raw.es3"),
        Encrypted("Save V2/Damaged.es3"),
        Encrypted("../outside.es3"),
        SaveSettings::Raw("Save V2/GameProgress1.es3"),
    };
    SaveFile::PrepareKeys(files);
    // Opened at once: each open waits for its key's derivation under way rather than starting another.
    for (int slot = 1; slot <= 3; ++slot) {
        SaveFile file(Encrypted("Save V2/GameProgress" + std::to_string(slot) + ".es3"));
        EXPECT_EQ(file.Load("coins", 0), slot);
    }
    // The count is final only once the background work has ended; the time limit turns a stuck
    // derivation into a failure instead of a hang.
    ASSERT_TRUE(SaveKeyCache::WaitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(Derivations() - start, 3u) << "one per encrypted file, nothing for the others";
    SaveFile::PrepareKeys(files);
    ASSERT_TRUE(SaveKeyCache::WaitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(Derivations() - start, 3u) << "opening and preparing again derive nothing";

    // The passed-over files still report themselves when opened.
    EXPECT_THROW(SaveFile(Encrypted("Save V2/Raw.es3")), SaveReadError);
    EXPECT_THROW(SaveFile(Encrypted("Save V2/Damaged.es3")), SaveReadError);
}

TEST_F(SaveKeyTest, APreparedFreshKeyServesOneNewFileAndHoldsNoThreadThatWrites) {
    const uint64_t start = Derivations();
    SaveKeyCache::PrepareNewKey(kPassword);
    // The second request finds the first key still untaken, or still being made, and must not
    // start another.
    SaveKeyCache::PrepareNewKey(kPassword);
    ASSERT_TRUE(SaveKeyCache::WaitIdle(std::chrono::seconds(30)));
    EXPECT_EQ(Derivations() - start, 1u) << "one key prepared while none is taken";

    // Reset here so that only waits caused by the file written next are measured.
    SaveKeyCache::ResetLongestMainThreadBlock();
    SaveFile first = SaveFile::New(Encrypted("Save V2/GameProgress1.es3"));
    first.Save("coins", 1);
    first.Sync();
    EXPECT_EQ(Derivations() - start, 1u) << "the first new file takes the prepared key";
    // Exactly zero: the new file neither derived its key on this thread nor waited for one.
    EXPECT_EQ(SaveKeyCache::LongestMainThreadBlock().count(), 0);

    SaveFile second = SaveFile::New(Encrypted("Save V2/GameProgress2.es3"));
    second.Save("coins", 2);
    second.Sync();
    EXPECT_EQ(Derivations() - start, 2u) << "the next one derives its own";
    EXPECT_GT(SaveKeyCache::LongestMainThreadBlock().count(), 0);
    // Reads the salt back from the file's header on disk. Different salts prove that the prepared
    // key was not handed out twice.
    const auto salt = [&](const char* path) {
        return SaveCipher::ReadHeader(savetest::ReadBytes(dataDir() / path), path).salt;
    };
    EXPECT_NE(salt("Save V2/GameProgress1.es3"), salt("Save V2/GameProgress2.es3"));

    // A prepared key another password asked for serves only that password; a reset forgets it.
    SaveKeyCache::PrepareNewKey("OTHERPASS123");
    // Clears while the derivation may still be running, so a key that finishes afterwards must be
    // dropped too. The preparation brings the count to 3 and the new file's own key to 4; using
    // the forgotten key would leave it at 3.
    SaveKeyCache::Clear();
    ASSERT_TRUE(SaveKeyCache::WaitIdle(std::chrono::seconds(30)));
    SaveFile third = SaveFile::New(SaveSettings::Encrypted("Save V2/GameProgress3.es3", "OTHERPASS123"));
    third.Save("coins", 3);
    third.Sync();
    EXPECT_EQ(Derivations() - start, 4u) << "the forgotten salt is not used";
    SaveFile reopened(SaveSettings::Encrypted("Save V2/GameProgress3.es3", "OTHERPASS123"));
    EXPECT_EQ(reopened.Load("coins", 0), 3);
}

TEST_F(SaveKeyTest, ThreadsAskingForOneKeyShareOneDerivation) {
    const std::array<uint8_t, 16> salt{1, 2, 3};
    const uint64_t start = Derivations();
    std::vector<std::future<SaveKey>> askers;
    // launch::async forces real threads. A deferred task would run only at get(), one after
    // another, and wait_for would not report it ready.
    for (int i = 0; i < 4; ++i)
        askers.push_back(std::async(std::launch::async, [&] {
            return SaveKeyCache::Get(kPassword, salt, SaveCipher::kMinIterations);
        }));
    // Calls the cipher directly, past the cache, to get an independent key to compare with; that
    // is why it adds a derivation of its own to the count.
    const SaveKey expected = SaveCipher::DeriveKey(kPassword, salt, SaveCipher::kMinIterations);
    for (auto& asker : askers) {
        ASSERT_EQ(asker.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        const SaveKey key = asker.get();
        EXPECT_TRUE(key.valid);
        EXPECT_EQ(key.key, expected.key);
    }
    EXPECT_EQ(Derivations() - start, 2u) << "one for the askers, one for the check";
}

} // namespace
