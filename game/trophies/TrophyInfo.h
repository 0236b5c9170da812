#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace TarnelCore {

// One trophy of "project/Trophies": a read-only view of its settings element, whose name is
// the trophy's id. Every property is read from the element when asked. The kinds below tell
// by their type how a trophy is won; a plain TrophyInfo is won only when the game collects
// it by id.
class TrophyInfo : public zyn::RefCounter {
public:
    explicit TrophyInfo(const zyn::SettingsNode & node) : m_pNode(&node) {}

    std::string GetName() const { return m_pNode->GetName(); }
    // The element, for the condition keys of the kinds.
    const zyn::SettingsNode & GetSettings() const { return *m_pNode; }

    // "WithUI" (true when absent): collecting it is announced on screen; "IsModal" (false
    // when absent): by the award popup rather than the icon popup.
    bool IsWithUI() const;
    bool IsModal() const;

    // The project texts of the element's path + "/Title" and + "/Text".
    std::string GetTitle() const;
    std::string GetText() const;

    // "Stars" is a ","-separated list, letter case ignored: "gold" asks for the stars of the
    // word-list levels, "green" for those of the picture-list levels, "both" for both.
    bool NeedsGoldStars() const;
    bool NeedsGreenStars() const;

private:
    zyn::RefCounterPtr<const zyn::SettingsNode> m_pNode;
};

// "HOTime": the task finished within that many seconds.
class TrophyInfoHOSpeed : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
};

// "HOCount" finds within "HOPeriod" seconds; without a period, that many finds in all.
class TrophyInfoHOPerSecond : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
    // -1 when absent.
    int GetHOCount() const { return GetSettings().GetInt("HOCount", -1); }
};

// "PlayDurationMinutes" of play between "PlayStartHour" and "PlayEndHour".
class TrophyInfoPlayTime : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
};

// Every level of the box "SolvedBoxName" solved in both modes.
class TrophyInfoBoxSolved : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
    std::string GetSolvedBoxName() const { return GetSettings().GetString("SolvedBoxName", std::string()); }
};

// Every level of the box "PerfectBoxName" at three stars of the "Stars" asked for.
class TrophyInfoBoxStars : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
    std::string GetPerfectBoxName() const { return GetSettings().GetString("PerfectBoxName", std::string()); }
};

// "PerfectLevelsCount" levels at three stars of the "Stars" asked for.
class TrophyInfoLevelStars : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
};

// "TrophyCount" trophies in one task, or in all with "Total".
class TrophyInfoTrophyCount : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
};

// "CoinsBalance" coins earned in all.
class TrophyInfoCoinsBalance : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
};

// The tool "UsedTool" used "Count" times.
class TrophyInfoUseTool : public TrophyInfo {
public:
    using TrophyInfo::TrophyInfo;
    std::string GetUsedTool() const { return GetSettings().GetString("UsedTool", std::string()); }
};

// The kind of the first of "HOTime", "HOCount", "PlayStartHour", "SolvedBoxName",
// "PerfectBoxName", "PerfectLevelsCount", "TrophyCount", "CoinsBalance" and "UsedTool" that
// is a child of the node, whatever its value; a plain TrophyInfo without any.
zyn::RefCounterPtr<TrophyInfo> CreateTrophyInfo(const zyn::SettingsNode & node);

} // namespace TarnelCore
