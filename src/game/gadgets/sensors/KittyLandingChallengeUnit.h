#pragma once
// The level unit of the cat's landing challenge: a platform with a count label; its goal is stored
// as its one vector entry (g, g, g) and under "landing goal".

#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class PlayerLandingCounter;

class KittyLandingChallengeUnit : public Unit {
public:
    static constexpr const char* LANDING_GOAL = "landing goal";
    // Goals past this are no longer a challenge one plays through; they are taken as damage.
    static constexpr int kMaxGoal = 1'000'000;

    engine::Ref<PlayerLandingCounter> playerLandingCounter;

    void InitVector3Data(UnitData& record) override;
    void ValidateRawData() override;
    void LoadVector3Data() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void ResetState() override;
    void EnterPlayState() override;
    void SetGoal(int n);

    static void RegisterTemplate();

private:
    void WriteGoalEntry();
};
