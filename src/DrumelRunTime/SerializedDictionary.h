#pragma once
// A dictionary stored as two parallel lists: the hooks copy between the map and the lists around
// storing and loading. Made concrete by a subclass per key and value type.

#include <algorithm>
#include <map>
#include <vector>

template <class K, class V>
class SerializedDictionary : public std::map<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    virtual ~SerializedDictionary() = default;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }
    // The shorter list decides the length; a later duplicate key overwrites an earlier one.
    void OnAfterDeserialize() {
        this->clear();
        const size_t count = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < count; ++i)
            (*this)[keyData[i]] = valueData[i];
    }

protected:
    SerializedDictionary() = default;
};
