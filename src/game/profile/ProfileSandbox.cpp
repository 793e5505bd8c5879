/*
 * Copies the current key-value store into memory entry by entry, each by its type, and keeps the
 * copy current for the lifetime of the object.
 */
#include "game/profile/ProfileSandbox.h"

namespace game {

ProfileSandbox::ProfileSandbox() {
    engine::KeyValueStore& from = engine::KeyValueStore::current();
    // current() returns a store even when none is installed, so hasCurrent() decides what the
    // destructor puts back.
    player_ = engine::KeyValueStore::hasCurrent() ? &from : nullptr;
    for (const std::string& key : from.keys()) {
        switch (from.typeOf(key).value_or(engine::StoredType::Int)) {
            case engine::StoredType::Int: copy_.writeInt(key, from.readInt(key)); break;
            case engine::StoredType::Float: copy_.writeFloat(key, from.readFloat(key)); break;
            case engine::StoredType::Text: copy_.writeText(key, from.readText(key)); break;
        }
    }
    engine::KeyValueStore::setCurrent(&copy_);
}

ProfileSandbox::~ProfileSandbox() { engine::KeyValueStore::setCurrent(player_); }

}  // namespace game
