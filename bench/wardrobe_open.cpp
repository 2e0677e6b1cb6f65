// The wardrobe's build frame over a fixture of 300 cat skins: the list taken and sorted, the grid
// cleared and generated, the description, the jump to the worn skin and the frame that lays it out
// and draws it. Budget: 2 ms. "live cells" counts the cell objects the grid keeps (the rows in view
// plus one), which must not grow with the number of skins.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridScroller.h"
#include "engine/ui/RectTransform.h"
#include "game/hub/HubWindowsPart.h"
#include "game/hub/WBSkinFlow.h"
#include "game/hub/WBSkinViewCell.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinSettings.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

namespace {

using namespace engine;

void WardrobeBuildFrameOf300Skins(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Engine engine{EngineConfig{}};
    Resources::UnregisterFolder(PlayerSkinSettings::kFolder);
    for (int i = 0; i < 300; ++i) {
        auto skin = std::make_shared<KittySkinSettings>();
        skin->key = fmt::format("Duvev Skin {}", i);
        skin->countToProgress = true;
        skin->mainSprite = "#808080";
        Resources::Register<KittySkinSettings>(fmt::format("{}/{}", PlayerSkinSettings::kFolder, skin->key),
                                               [skin] { return skin; });
    }
    WBSkinViewCell::RegisterTemplate();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    WBSkinFlow* flow = HubWindowsPart::BuildWardrobe(canvas);
    flow->skinWindowsTF->gameObject()->SetActive(true);
    engine.Step();
    int index = 0;
    for (auto _ : state) {
        flow->skinType = 0;
        flow->FindSelectedIndex();
        flow->SelectedIndex = index;
        flow->UpdateScroller();
        flow->UpdateDesc();
        flow->gridScroller->JumpTo(flow->SelectedIndex, ui::GridScroller::JumpMode::Centred);
        engine.Step();
        index = (index + 37) % 300;
    }
    state.counters["live cells"] = static_cast<double>(flow->gridScroller->liveCells());
    state.counters["skins"] = static_cast<double>(flow->settings.size());
}

BENCHMARK(WardrobeBuildFrameOf300Skins)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
