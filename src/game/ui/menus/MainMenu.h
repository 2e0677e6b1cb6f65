#pragma once
// The title scene's menu: which entries exist (by the save files on disk), their navigation ring, the
// ways into the game through the loading sequence, and the settings and credits panels that slide in.
// A Continue that cannot read the current slot opens the save-slot panel with its restore question.
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <memory>
#include <vector>

class MainMenuPanelAnimator;
class SaveSlotPanel;
class ZuriInputManager;

class MainMenu : public engine::EventListener {
public:
    enum class PanelState { None = 0, Title = 1, Setting = 2, Credits = 3, LoadGame = 4, Exiting = 5 };

    static constexpr int HIDE_PANEL_TASK = 1;
    // Set by the developer console's `offline_demo`; nothing reads it yet.
    static inline bool ClearSaveOnNewGame = false;

    engine::Ref<engine::ui::Image> titleImage;
    std::shared_ptr<engine::Sprite> generalTitleSp;
    std::shared_ptr<engine::Sprite> chineseTitleSp;
    engine::Vector3 generalTitleOffset{0, 284, 0};
    engine::Vector3 chineseTitleOffset{0, 284, 0};
    engine::Ref<engine::ui::CanvasGroup> introCanvas;

    engine::Ref<engine::GameObject> startNewGameMenu;
    engine::Ref<engine::GameObject> continueGameMenu;
    engine::Ref<engine::GameObject> levelDesignMenu;
    engine::Ref<engine::GameObject> saveSlotMenu;
    engine::Ref<engine::GameObject> creditMenu;
    engine::Ref<engine::GameObject> exitMenu;
    engine::Ref<engine::GameObject> languageMenu;
    engine::Ref<engine::Transform> menuParent;
    engine::Ref<engine::ui::CanvasGroup> mainMenuNode;
    std::vector<engine::Ref<engine::GameObject>> tabMenuGOs;

    engine::Ref<MainMenuPanelAnimator> panelAnimator;
    engine::Ref<engine::GameObject> settingMenuGO;
    engine::Ref<engine::GameObject> creditGO;
    engine::Ref<engine::ui::ScrollRect> creditScrollRect;
    engine::Ref<engine::GameObject> languageListGO;
    engine::Ref<SaveSlotPanel> saveSlotPanel;

    engine::Ref<engine::GameObject> leftCam;
    engine::Ref<engine::GameObject> lowerCam;
    engine::Ref<engine::GameObject> centerClickBlocker;
    engine::Ref<engine::GameObject> leftClickBlocker;
    engine::Ref<engine::GameObject> lowerClickBlocker;
    engine::Ref<engine::GameObject> tempCam;
    engine::Ref<engine::GameObject> inputGO;

    float scrollSpeed = 5;
    float hidePanelDelay = 1.5f;

    engine::Ref<engine::GameObject> lastMenuGo;
    PanelState panelState = PanelState::None;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Scene buttons; the guarded ones do nothing while a loading sequence runs.
    void StartNewGame();
    void ContinueGame();
    void ShowSaveSlotPanel();
    void LoadLevelDesignTool();
    void ShowLanguageList();
    void QuitGame();
    void ShowSettings();
    void ShowCredits();
    void HideCredits();
    void LangZHCN();
    void LangJapaness();
    void LangEnglish();

    void ExitPreProcess();
    void UpdateTitleSprite();
    void UpdateMenuButtons();
    void UpdateFirstSelection();

    void OnExitSettings();
    void OnLanguageChanged();
    // The save-slot panel closed: the slots on disk may have changed under the entries.
    void OnSaveSlotPanelClosed();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void CheckStartGameButton();
    void CheckLevelDesignOn();
    void CheckExitMenu();
    void UpdateButtonShow();
    void UpdateNavigation();
    void TraceEntries();
    engine::Task<void> HideSettingsSequence(engine::CancellationToken token);
    engine::Task<void> HideCreditsSequence(engine::CancellationToken token);
    void SetLanguage(const char* key);

    ZuriInputManager* input_ = nullptr;
};
