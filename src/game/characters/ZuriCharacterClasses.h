#pragma once
// The game's classes that the character files (content/characters/*.json) may name. The program
// registers them before it reads the files, and so does every game test that builds a character
// from its file; the engine's own tests read framework-only files and never see these names.
// Registering twice is harmless: a later registration of a name replaces the earlier one.

class ZuriCharacterClasses {
public:
    static void Register();
};
