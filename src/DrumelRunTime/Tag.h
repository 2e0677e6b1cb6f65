/*
 * Holds tag texts as compile-time constants, so that code comparing tags shares one spelling of
 * each; the deleted constructor keeps the class from being instantiated.
 */
#pragma once
// The engine object tags that the game compares against.

class Tag {
public:
    Tag() = delete;

    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* Glass = "Glass";
    // The spelling is part of the tag's value, so a text comparison matches only these exact
    // letters.
    static constexpr const char* Scracher = "Scracher";
    static constexpr const char* Paddle = "Paddle";
    // The space belongs to the tag, though the constant's name cannot show it.
    static constexpr const char* CloudWall = "Cloud Wall";
    static constexpr const char* BlockTouch = "Block Touch";
    static constexpr const char* PickUp = "Pick Up";
    static constexpr const char* UIDropTarget = "UI Drop Target";
    static constexpr const char* SlowArea = "Slow Area";
    static constexpr const char* Collectible = "Collectible";
    static constexpr const char* Rotatable = "Rotatable";
    static constexpr const char* DroidDeadZone = "DroidDeadZone";
};
