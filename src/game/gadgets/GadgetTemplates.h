#pragma once
// Registers the templates of the game's gadgets by resource path. `Install` hands the registration to
// the unit catalogue, which runs it before it resolves the templates its entries name, so every place
// that builds the catalogue (the game's start-up, the test fixtures) finds the gadgets.

struct GadgetTemplates {
    GadgetTemplates() = delete;
    static void RegisterAll();
    static void Install();
};
