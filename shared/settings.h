#pragma once
// The two settings files that vantrel writes and trelscan reads.
#include <string>
#include <vector>

namespace shared {

inline const std::string EnvFileName = "kankyof.dat";
inline const std::string WatchFileName = "kansidtf.dat";
constexpr int EnvLineCount = 10;
constexpr int SlotCount = 30;

// Unused-slot lines: vantrel's (13 fields) and trelscan's (9 fields).
inline const std::string DefaultEntry = "0000,,,,,,,,,,,kingaku,last";
inline const std::string EmptySlotLine = "0000,,,,,,,,last";

// Keys of kankyof.dat, compared exactly.
namespace keys {
inline const std::string kabboard = "kabboard";
inline const std::string kabukatu = "kabukatu";
inline const std::string hyoji1 = "hyoji1";
inline const std::string hyoji2 = "hyoji2";
inline const std::string nohyoji = "nohyoji";
inline const std::string msg = "msg";
inline const std::string nomsg = "nomsg";
inline const std::string sakujyo = "sakujyo";
inline const std::string nosakujyo = "nosakujyo";
inline const std::string jyoken = "jyoken";
inline const std::string nojyoken = "nojyoken";
inline const std::string kanrenzuke = "kanrenzuke";
inline const std::string editerset = "editerset";
// Fields 12 and 13 of a watch entry.
inline const std::string kingaku = "kingaku";
inline const std::string wariai = "wariai";
inline const std::string last = "last";
inline const std::string highlow = "highlow";
} // namespace keys

// A display mode of a result file, in kankyof.dat and in trelview.dat.
enum class DisplayMode { Always, OnHit, Never }; // "hyoji1", "hyoji2", "nohyoji"
// Exactly "hyoji1" or "hyoji2"; any other text, an empty one too, is Never.
DisplayMode DisplayModeFromKey(const std::string& key);
const std::string& DisplayModeKey(DisplayMode mode);

// The watch list as both readers take it: the string-list load of the file,
// cut to SlotCount lines and filled with fill; SlotCount fill lines when the
// file does not exist (it is not created). Nothing past the SlotCount-th line
// is read. Read errors propagate.
std::vector<std::string> LoadWatchList(const std::string& fileName, const std::string& fill);

} // namespace shared
