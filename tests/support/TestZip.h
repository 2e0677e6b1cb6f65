#pragma once
// Zip archives written by libzip in memory, as a pack maker would write them, with the odd entries
// (links, folders by mode only, encrypted or stored entries, names of any bytes) tests need.

#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <zip.h>

namespace engine::testing::zip_items {

struct Item {
    std::string name;
    std::string data;
    bool directory = false;
    std::optional<std::uint32_t> mode = std::nullopt;
    bool encrypt = false;
    bool store = false;
};

inline Item File(std::string name, std::string data, std::optional<std::uint32_t> mode = std::nullopt) {
    Item item;
    item.name = std::move(name);
    item.data = std::move(data);
    item.mode = mode;
    return item;
}

inline Item Folder(std::string name, std::uint32_t mode) {
    Item item = File(std::move(name), "", mode);
    item.directory = true;
    return item;
}

inline Item Locked(std::string name, std::string data) {
    Item item = File(std::move(name), std::move(data));
    item.encrypt = true;
    return item;
}

inline Item Stored(std::string name, std::string data) {
    Item item = File(std::move(name), std::move(data));
    item.store = true;
    return item;
}

// Writes an archive in memory with libzip, as a pack maker would.
inline std::string MakeZip(const std::vector<Item>& items) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    zip_source_keep(source);
    for (const Item& item : items) {
        zip_int64_t index;
        // CP437 stores the name's bytes as they are, which is what a non-UTF-8 name needs; libzip takes
        // a UTF-8 name beyond ASCII only as UTF-8.
        const bool ascii =
            std::all_of(item.name.begin(), item.name.end(), [](char c) { return (c & 0x80) == 0; });
        const zip_flags_t encoding =
            !ascii && engine::Utf8::IsValid(item.name) ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
        if (item.directory) {
            index = zip_dir_add(archive, item.name.c_str(), encoding);
        } else {
            zip_source_t* data = zip_source_buffer(archive, item.data.data(), item.data.size(), 0);
            index = zip_file_add(archive, item.name.c_str(), data, encoding);
        }
        if (index < 0)
            ADD_FAILURE() << "libzip refused " << item.name;
        if (item.mode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             *item.mode << 16);
        if (item.encrypt)
            zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256, "secret");
        if (item.store)
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        ADD_FAILURE() << "libzip could not write the archive";
    std::string bytes;
    zip_source_open(source);
    zip_source_seek(source, 0, SEEK_END);
    bytes.resize(size_t(zip_source_tell(source)));
    zip_source_seek(source, 0, SEEK_SET);
    zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    zip_source_free(source);
    zip_error_fini(&error);
    return bytes;
}

} // namespace engine::testing::zip_items
