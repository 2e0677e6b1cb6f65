/*
 * Feeds the save reader hand-built bytes and checks the reason it gives for refusing them, then
 * covers rewriting, copying and backups. Tests write bytes into the fixture's data folder, open
 * them through settings that name a relative path, and compare the outcome with a table of cases.
 * A refused open must leave the bytes on disk untouched, so the shared helper reads the file
 * before and after each attempt. Encrypted cases start from one good file and change it at fixed
 * offsets, which ties them to the header layout.
 */
#include "engine/save/AtomicFile.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveCipher.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SavePath.h"
#include "engine/save/SaveReadError.h"

#include "SaveTestSupport.h"

#include <unistd.h>

using engine::save::SaveCipher;
using engine::save::SaveFile;
using engine::save::SaveReadError;
using engine::save::SaveReadReason;
using engine::save::SaveSettings;
using savetest::kPassword;
using savetest::ReadBytes;
using savetest::WriteBytes;

namespace {

class SaveReadTest : public engine::testing::EngineTest {
protected:
    // The reason the open failed; the file must be as it was afterwards.
    std::optional<SaveReadReason> OpenFails(const SaveSettings& settings) {
        // Taken before the open, since afterwards there would be nothing to compare with.
        // settings.path is relative to the data folder, while ReadBytes needs the full path.
        const auto file = dataDir() / settings.path;
        const std::string before = ReadBytes(file);
        std::optional<SaveReadReason> reason;
        try {
            // The object lives only inside the try block, so it is already destroyed when the file
            // is read again below. If the open succeeds, the reason stays empty and the caller's
            // comparison with an expected reason fails.
            SaveFile opened(settings);
        } catch (const SaveReadError& e) {
            // The error carries the path as the settings gave it, not the full path on disk.
            EXPECT_EQ(e.path(), settings.path);
            reason = e.reason();
        }
        EXPECT_EQ(ReadBytes(file), before);
        return reason;
    }

    // Writes a small valid encrypted file through the normal save path and returns its exact
    // bytes, so a test can damage a copy of them. The file itself stays in the data folder.
    std::string WriteEncrypted(const std::string& path) {
        SaveFile file = SaveFile::New(SaveSettings::Encrypted(path, kPassword));
        file.Save("coins", 120);
        file.Save("name", "Zuri");
        file.Sync();
        return ReadBytes(dataDir() / path);
    }
};

// Builds a raw file with one list member whose value is the number 1 inside the given count of
// arrays. The top object and the member object add two levels, so Nested(62) is 64 levels deep and
// Nested(63) is 65.
std::string Nested(int depth) {
    std::string value = "1";
    for (int i = 0; i < depth; ++i)
        value = "[" + value + "]";
    return R"({"deep":{"type":"list","value":)" + value + "}}";
}

// Separates the reasons a raw open can give. Text that does not parse, or a value that does not
// suit its built-in tag, is DamagedJson; valid JSON without the exact type and value shape is
// NotASaveFile.
TEST_F(SaveReadTest, DamagedOrForeignRawFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        SaveReadReason reason;
    };
    // Two neighbours are easy to mix up. The float case holds the string "1e39", which is the
    // wrong kind of value, while 1e999 is a number too large even for a double, so it is refused
    // instead of clamped. A byte order mark counts as a foreign file although the object after it
    // is valid.
    const std::vector<Case> cases = {
        {"empty", "", SaveReadReason::DamagedJson},
        {"not an object", "[1, 2]", SaveReadReason::NotASaveFile},
        {"byte order mark", "\xEF\xBB\xBF{}", SaveReadReason::NotASaveFile},
        {"untyped member", R"({"a": 1})", SaveReadReason::NotASaveFile},
        {"member without value", R"({"a": {"type": "int"}})", SaveReadReason::NotASaveFile},
        {"extra member field", R"({"a": {"type": "int", "value": 1, "x": 2}})", SaveReadReason::NotASaveFile},
        {"tag not a string", R"({"a": {"type": 1, "value": 1}})", SaveReadReason::NotASaveFile},
        {"int not whole", R"({"a": {"type": "int", "value": 2.5}})", SaveReadReason::DamagedJson},
        {"float not a number", R"({"a": {"type": "float", "value": "1e39"}})", SaveReadReason::DamagedJson},
        {"number overflow", R"({"a": {"type": "double", "value": 1e999}})", SaveReadReason::DamagedJson},
        {"vector without z", R"({"a": {"type": "Vector3", "value": {"x": 1, "y": 2}}})",
         SaveReadReason::DamagedJson},
        {"list not a list", R"({"a": {"type": "list", "value": 3}})", SaveReadReason::DamagedJson},
        {"cut short", R"({"a": {"type": "int", "va)", SaveReadReason::DamagedJson},
        {"invalid UTF-8", "{\"a\": {\"type\": \"string\", \"value\": \"\xC0\xAF\"}}",
         SaveReadReason::DamagedJson},
        {"nesting over 64", Nested(63), SaveReadReason::TooDeep},
        {"far too deep", Nested(100000), SaveReadReason::TooDeep},
        {"encrypted", WriteEncrypted("other.es3"), SaveReadReason::EncryptedOpenedRaw},
    };
    // The cases reuse one file name, so each write replaces the bytes of the case before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dataDir() / "raw.json", c.bytes);
        EXPECT_EQ(OpenFails(SaveSettings::Raw("raw.json")), c.reason);
    }
    // 64 levels in all (top object, member, 62 lists) is the most a file may hold.
    WriteBytes(dataDir() / "raw.json", Nested(62));
    // Pairs with the Nested(63) case above to fix the limit from both sides: one level more is
    // refused.
    EXPECT_TRUE(SaveFile(SaveSettings::Raw("raw.json")).KeyExists("deep"));
}

TEST_F(SaveReadTest, DamagedOrForeignEncryptedFiles) {
    const std::string good = WriteEncrypted("slot.es3");
    // The lengths are given because the literals contain a zero byte. Without them the first
    // string would stop after 7 bytes and the second after 3.
    ASSERT_EQ(good.substr(0, 8), std::string("ZSE1\x01\x01\x01\x00", 8));
    ASSERT_EQ(good.substr(8, 4), std::string("\xA0\x86\x01\x00", 4)) << "100000 iterations, little-endian";

    // Returns a copy of the good file with the lowest bit of one byte inverted. At offset 4, for
    // example, the version goes from 1 to 0, and at offset 7 the reserved byte goes from 0 to 1.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    // Overwrites bytes 8 to 11 with the count, lowest byte first. For 100001, which is 0x186A1,
    // they become A1 86 01 00, one bit away from the good file's A0 86 01 00.
    auto withIterations = [&](uint32_t count) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[8 + i] = static_cast<char>(count >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string password;
        SaveReadReason reason;
    };
    const std::string wrong = "QIRPAN73VEXU";
    // The offsets follow the header: magic at 0 to 3, version at 4, key derivation id at 5, cipher
    // id at 6, reserved byte at 7, iterations at 8 to 11, salt at 12 to 27, nonce at 28 to 39 and
    // ciphertext from 40. A header field the reader does not support gives UnsupportedVersion.
    // Later damage cannot be told from a wrong password, so both share one reason, and so does a
    // file cut off right after its magic.
    const std::vector<Case> cases = {
        {"wrong password", good, wrong, SaveReadReason::WrongPasswordOrDamaged},
        {"magic byte", flipped(0), kPassword, SaveReadReason::NotASaveFile},
        {"version byte", flipped(4), kPassword, SaveReadReason::UnsupportedVersion},
        {"key derivation id", flipped(5), kPassword, SaveReadReason::UnsupportedVersion},
        {"cipher id", flipped(6), kPassword, SaveReadReason::UnsupportedVersion},
        {"reserved byte", flipped(7), kPassword, SaveReadReason::UnsupportedVersion},
        {"iterations below range", withIterations(9999), kPassword, SaveReadReason::UnsupportedVersion},
        {"iterations above range", withIterations(1000001), kPassword, SaveReadReason::UnsupportedVersion},
        {"iterations changed in range", withIterations(100001), kPassword,
         SaveReadReason::WrongPasswordOrDamaged},
        {"salt byte", flipped(12), kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"nonce byte", flipped(39), kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"ciphertext byte", flipped(40), kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"tag byte", flipped(good.size() - 1), kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"one byte short", good.substr(0, good.size() - 1), kPassword,
         SaveReadReason::WrongPasswordOrDamaged},
        {"header only", good.substr(0, 40), kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"magic only", "ZSE1", kPassword, SaveReadReason::WrongPasswordOrDamaged},
        {"raw file", "{}\n", kPassword, SaveReadReason::RawOpenedEncrypted},
        {"foreign bytes", "PK\x03\x04 zip", kPassword, SaveReadReason::NotASaveFile},
    };
    // Each damaged copy replaces slot.es3 on disk; the cases are built from the bytes held in
    // memory, so they do not build on one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dataDir() / "slot.es3", c.bytes);
        EXPECT_EQ(OpenFails(SaveSettings::Encrypted("slot.es3", c.password)), c.reason);
    }
}

// Follows one value through repeated writes, copies and restores. The level is 7 when the backup
// is made and 8 afterwards, so reading 7 proves that the content came from the backup.
TEST_F(SaveReadTest, EncryptedWritesUseFreshNoncesAndReadAnywhere) {
    const auto settings = SaveSettings::Encrypted("Save V2/GameProgress1.es3", kPassword);
    SaveFile file = SaveFile::New(settings);
    file.Save("level", 7);
    file.Sync();
    const std::string first = ReadBytes(dataDir() / settings.path);
    file.Sync();
    const std::string second = ReadBytes(dataDir() / settings.path);
    // Nothing was saved between the two syncs, so the content is the same and the difference comes
    // from the encryption. The first 28 bytes, header fields and salt, must still match, because
    // the nonce starts at offset 28.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, 28), second.substr(0, 28)) << "the file object keeps its salt";
    EXPECT_EQ(SaveFile::FromBytes(first, settings).Load("level", 0), 7);
    EXPECT_EQ(SaveFile::FromBytes(second, settings).Load("level", 0), 7);

    // A byte copy, and a backup restored under another name, stay readable.
    engine::save::CopyFile(settings.path, "Save V2/GameProgress3.es3");
    // The new name is not part of what decryption checks: the same password opens the copied bytes
    // under another path.
    EXPECT_EQ(SaveFile(SaveSettings::Encrypted("Save V2/GameProgress3.es3", kPassword)).Load("level", 0), 7);
    ASSERT_TRUE(engine::save::CreateBackup(settings.path));
    file.Save("level", 8);
    file.Sync();
    // RestoreBackup finds its source by adding .bak to the path it is given, so the copy must be
    // called slot.es3.bak for the restore to slot.es3 to work.
    engine::save::CopyFile(settings.path + ".bak", "Elsewhere/slot.es3.bak");
    ASSERT_TRUE(engine::save::RestoreBackup("Elsewhere/slot.es3"));
    EXPECT_EQ(SaveFile(SaveSettings::Encrypted("Elsewhere/slot.es3", kPassword)).Load("level", 0), 7);
    ASSERT_TRUE(engine::save::RestoreBackup(settings.path));
    EXPECT_EQ(SaveFile(settings).Load("level", 0), 7);

    // A file written with fewer iterations still opens, and is rewritten with the standard count.
    std::array<uint8_t, 16> salt{};
    // Encrypted directly with SaveCipher, because the tests' SaveFile writes use the standard
    // count and could not produce this header.
    const std::string plain = R"({"a":{"type":"int","value":1}})";
    WriteBytes(
        dataDir() / "light.es3",
        SaveCipher::Encrypt(plain, SaveCipher::DeriveKey(kPassword, salt, SaveCipher::kMinIterations)));
    SaveFile reread(SaveSettings::Encrypted("light.es3", kPassword));
    EXPECT_EQ(reread.Load("a", 0), 1);
    // No key was changed, yet the sync still rewrites the file, and this is what raises its count
    // to 100000.
    reread.Sync();
    EXPECT_EQ(ReadBytes(dataDir() / "light.es3").substr(8, 4), std::string("\xA0\x86\x01\x00", 4));
    EXPECT_EQ(SaveFile(SaveSettings::Encrypted("light.es3", kPassword)).Load("a", 0), 1);
}

// A number that parses but lies outside its tag's range does not stop the file from opening. It
// loads as the nearest limit, and the keys beside it keep their values.
TEST_F(SaveReadTest, ANumberBeyondItsTypeIsClampedForThatKeyAloneWithOneWarning) {
    WriteBytes(dataDir() / "raw.json", R"({
        "int high": {"type": "int", "value": 2147483648},
        "int low": {"type": "int", "value": -1e10},
        "long high": {"type": "long", "value": 1e30},
        "float high": {"type": "float", "value": 1e300},
        "float low": {"type": "float", "value": -1e39},
        "grid": {"type": "Vector2Int", "value": {"x": 1e12, "y": 3}},
        "kept": {"type": "float", "value": 0.5},
        "name": {"type": "string", "value": "Zuri"}})");
    // 2147483648 is one above the largest int, and 1e300 fits a double but not a float.
    const SaveFile file(SaveSettings::Raw("raw.json"));
    EXPECT_EQ(file.Load<int>("int high", 0), std::numeric_limits<int>::max());
    EXPECT_EQ(file.Load<int>("int low", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(file.Load<int64_t>("long high", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(file.Load<float>("float high", 0.0f), std::numeric_limits<float>::max());
    EXPECT_EQ(file.Load<float>("float low", 0.0f), -std::numeric_limits<float>::max());
    // Clamping works on each component: x comes down to the largest int while y stays 3.
    EXPECT_EQ(file.Load<engine::Vector2Int>("grid", {}),
              (engine::Vector2Int{std::numeric_limits<int>::max(), 3}));
    EXPECT_EQ(file.Load<float>("kept", 0.0f), 0.5f);
    EXPECT_EQ(file.Load<std::string>("name", ""), "Zuri");
    for (const char* key : {"int high", "int low", "long high", "float high", "float low", "grid"}) {
        // The grid has one component out of range and gives one warning, like the plain numbers.
        EXPECT_EQ(CountLogs(std::string("key '") + key + "'", engine::LogLevel::Warning), 1) << key;
        EXPECT_TRUE(HasLog("raw.json", engine::LogLevel::Warning));
    }
    // Six clamped keys give six warnings in total, which shows that "kept" and "name" logged none.
    EXPECT_EQ(Messages(engine::LogLevel::Warning).size(), 6u);
}

// Large lists, dicts and records are read when a Load asks for them; the file must open, refuse and
// write back exactly as when every value was built at the open.
TEST_F(SaveReadTest, LargeValuesReadWhenAskedOpenAndWriteBackAsTheyCame) {
    // The values run from 0 to 13993, and the dict below adds 300 entries of two numbers, so both
    // are far larger than the single int saved beside them.
    std::vector<int> list(2000);
    for (int i = 0; i < int(list.size()); ++i)
        list[size_t(i)] = i * 7;
    engine::OrderedMap<std::string, std::vector<int>> dict;
    for (int i = 0; i < 300; ++i)
        dict.insert_or_assign("Level W" + std::to_string(i), std::vector<int>{i, -i});
    for (const SaveSettings& settings :
         {SaveSettings::Raw("big.json"), SaveSettings::Encrypted("big.es3", kPassword)}) {
        SCOPED_TRACE(settings.path);
        SaveFile file = SaveFile::New(settings);
        file.Save("list", list);
        file.Save("dict", dict);
        file.Save("coins", 3);
        file.Sync();
        const std::string written = ReadBytes(dataDir() / settings.path);
        // Written back with nothing read: the same content (the same bytes for a raw file).
        SaveFile(settings).Sync();
        // The bytes are compared for the raw file only, since an encrypted rewrite gets a new
        // nonce and differs even with equal content.
        if (!settings.encrypted()) {
            EXPECT_EQ(ReadBytes(dataDir() / settings.path), written);
        }
        SaveFile reopened(settings);
        // The keys are listed before any value is loaded, so their order has to come from the open
        // itself.
        EXPECT_EQ(reopened.GetKeys(), (std::vector<std::string>{"list", "dict", "coins"}));
        EXPECT_EQ(reopened.Load("list", std::vector<int>{}), list);
        EXPECT_EQ(reopened.Load("list", std::vector<int>{}), list) << "a second read";
        EXPECT_EQ((reopened.Load("dict", engine::OrderedMap<std::string, std::vector<int>>{})), dict);
        EXPECT_EQ(reopened.Load("coins", 0), 3);
        // The earlier loads of this key as a dict do not matter: the tag decides, so reading it as
        // an int logs an error and returns 5.
        ExpectError("holds dict, which does not read as int");
        EXPECT_EQ(reopened.Load("dict", 5), 5) << "a wrong tag still gives the default";
    }

    // What the document's reading refused is refused at the open, however far into a large value.
    std::string longList = "[";
    // 1500 times "1," and a closing "1]" make a valid list of 1501 numbers.
    for (int i = 0; i < 1500; ++i)
        longList += "1,";
    longList += "1]";
    struct Case {
        const char* what;
        std::string bytes;
        SaveReadReason reason;
    };
    // In the last case the first member alone would give NotASaveFile, but the broken text after
    // it turns the answer into DamagedJson. The rest of the document must therefore still be
    // parsed once a member has been refused.
    const std::vector<Case> cases = {
        {"a list that is an object",
         R"({"a":{"type":"list","value":{"k":")" + std::string(2000, 'x') + R"("}}})",
         SaveReadReason::DamagedJson},
        {"a dict that is a list", R"({"a":{"type":"dict","value":)" + longList + "}}",
         SaveReadReason::DamagedJson},
        {"a syntax error deep in a record",
         R"({"a":{"type":"Checkpoint","value":{"name":")" + std::string(2000, 'x') + R"(",}}})",
         SaveReadReason::DamagedJson},
        {"a syntax error after a refused member",
         R"({"a":1,"b":{"type":"list","value":)" + longList + R"(}, "c": tru})", SaveReadReason::DamagedJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dataDir() / "raw.json", c.bytes);
        EXPECT_EQ(OpenFails(SaveSettings::Raw("raw.json")), c.reason);
    }
    // A repeated key replaces the earlier member in place, so a refused first one does not count.
    WriteBytes(dataDir() / "raw.json", R"({"a": 1, "b": {"type": "int", "value": 2},
                                         "a": {"type": "list", "value": )" +
                                           longList + "}}");
    // The untyped 1 stored first under "a" would be refused on its own. The later list takes its
    // place, so the file opens and "a" still comes before "b".
    const SaveFile repeated(SaveSettings::Raw("raw.json"));
    EXPECT_EQ(repeated.GetKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(repeated.Load("a", std::vector<int>{}).size(), 1501u);
}

TEST_F(SaveReadTest, OversizedAndUnreadableFiles) {
    const auto big = dataDir() / "big.json";
    WriteBytes(big, "{}");
    // Sparse, so the test costs no disk: the size alone must refuse it.
    ASSERT_EQ(::truncate(big.c_str(), static_cast<off_t>(SaveFile::kMaxFileSize) + 1), 0);
    // The file is one byte over the limit.
    EXPECT_EQ(OpenFails(SaveSettings::Raw("big.json")), SaveReadReason::TooLarge);
    EXPECT_THROW(SaveFile::FromBytes(std::string(SaveFile::kMaxFileSize + 1, ' '), SaveSettings::Raw("x")),
                 SaveReadError);

    std::filesystem::create_directories(dataDir() / "folder.json");
    // Tried directly instead of through OpenFails, which compares file bytes that a folder does
    // not have.
    try {
        SaveFile opened(SaveSettings::Raw("folder.json"));
        ADD_FAILURE() << "opened a folder";
    } catch (const SaveReadError& e) {
        EXPECT_EQ(e.reason(), SaveReadReason::Unreadable);
    }
}

// Works with plain byte strings such as "one", because these operations move whole files and do
// not parse them. They accept either a path or settings.
TEST_F(SaveReadTest, FileOperations) {
    using namespace engine::save;
    EXPECT_FALSE(FileExists("a.json"));
    EXPECT_NO_THROW(DeleteFile("a.json"));
    EXPECT_FALSE(CreateBackup("a.json"));
    EXPECT_FALSE(RestoreBackup("a.json"));
    // Unlike the backup calls, which return false for a missing source, a copy throws, and it must
    // not leave an empty target behind.
    EXPECT_THROW(CopyFile("a.json", "b.json"), SaveReadError);
    EXPECT_FALSE(FileExists("b.json"));

    WriteBytes(dataDir() / "a.json", "one");
    EXPECT_TRUE(FileExists(SaveSettings::Raw("a.json")));
    ASSERT_TRUE(CreateBackup("a.json"));
    WriteBytes(dataDir() / "a.json", "two");
    ASSERT_TRUE(CreateBackup(SaveSettings::Raw("a.json")));
    EXPECT_EQ(ReadBytes(dataDir() / "a.json.bak"), "two") << "a newer backup replaces the older one";
    WriteBytes(dataDir() / "a.json", "three");
    // The file holds "three" and the backup "two", so the restore has to overwrite the newer
    // content.
    ASSERT_TRUE(RestoreBackup("a.json"));
    EXPECT_EQ(ReadBytes(dataDir() / "a.json"), "two");
    // The target's folders do not exist yet; the copy has to create them.
    CopyFile(SaveSettings::Raw("a.json"), SaveSettings::Raw("deeper/folder/c.json"));
    EXPECT_EQ(ReadBytes(dataDir() / "deeper/folder/c.json"), "two");
    DeleteFile(SaveSettings::Raw("a.json"));
    EXPECT_FALSE(FileExists("a.json"));
    // The backup survives both the restore that used it and the deletion of the main file.
    EXPECT_TRUE(FileExists("a.json.bak"));
    // The temporary name depends on the target path and the process id, so the test asks for the
    // same name the copy would have used and checks that it is gone.
    EXPECT_FALSE(std::filesystem::exists(
        engine::save::TemporaryPathOf(dataDir() / "deeper/folder/c.json", ::getpid())));

    // Paths that climb out of the data folder or are absolute throw SavePathError for copies,
    // opens and even a plain existence check.
    EXPECT_THROW(CopyFile("a.json.bak", "../outside.json"), SavePathError);
    EXPECT_THROW(FileExists("/etc/passwd"), SavePathError);
    EXPECT_THROW(SaveFile(SaveSettings::Raw("../x.json")), SavePathError);
}

} // namespace
