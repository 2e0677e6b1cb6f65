#pragma once
// Registers the templates of the level model's own unit kinds by resource path. The unit catalogue
// calls it before it resolves templates, so that the kinds are linked wherever the catalogue is.

struct UnitTemplates {
    UnitTemplates() = delete;
    static void RegisterAll();
};
