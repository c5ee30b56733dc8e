#include "checkrun/checkrules.h"

#include "checkrun/dayrecord.h"
#include "checkrun/rows.h"
#include "platform/runtime.h"
#include "shared/fields.h"
#include "shared/settings.h"

#include <cmath>
#include <functional>
#include <optional>

namespace checkrun {

namespace {

// The constants of the percent band, in the precisions the band is computed in.
constexpr long double Percent = 0.01L;
constexpr float One = 1.0f;
constexpr float Zero = 0.0f;

std::optional<long double> number(const std::string& text)
{
    long double value = 0;
    if (!platform::tryStrToFloat(text, value))
        return std::nullopt;
    return value;
}

// A price limit with the text the limit line shows.
struct Limit {
    long double value = 0;
    std::string text;
};

// Percent mode: reference × factor, the factor being percent × 0.01 ± 1.
std::optional<Limit> percentLimit(const std::string& percentText, const std::string& referenceText, bool upper)
{
    const auto percent = number(percentText);
    if (!percent)
        return std::nullopt;
    const auto reference = number(referenceText);
    if (!reference)
        return std::nullopt;
    const long double factor = upper ? *percent * Percent + One : One - *percent * Percent;
    const long double limit = *reference * factor;
    if (!std::isfinite(factor) || !std::isfinite(limit))
        return std::nullopt;
    // Compared as printed: the extended product lies a few units off the
    // 15-digit limit the line shows (50 x 0.7 gives 35.0000000000000000035),
    // and a price on the shown limit must not hit.
    const std::string limitText = platform::floatToStr(limit);
    const auto shown = number(limitText);
    if (!shown)
        return std::nullopt;
    return Limit{*shown, limitText + " ( = " + referenceText + " x " + platform::floatToStr(factor) + " )"};
}

std::optional<Limit> amountLimit(const std::string& limitText)
{
    const auto limit = number(limitText);
    if (!limit)
        return std::nullopt;
    return Limit{*limit, limitText};
}

} // namespace

bool SlotJudgement::anyHit() const
{
    for (bool h : hit)
        if (h)
            return true;
    return false;
}

SlotJudgement JudgeSlot(const std::string& entry, const std::string& row, const shared::PriceFileParams& p)
{
    const std::string& sep = p.FieldSep;
    auto field = [&](std::uint8_t n) { return shared::GetField(entry, sep, n); };
    auto col = [&](int n) { return shared::GetField(row, sep, static_cast<std::uint8_t>(n)); };

    const bool wariai = field(12) == shared::keys::wariai;
    const bool highlow = field(13) == shared::keys::highlow;
    const std::string upperPrice = wariai ? std::string() : field(3);
    const std::string lowerPrice = wariai ? std::string() : field(4);
    const std::string reference = wariai ? field(5) : std::string();
    const std::string percentUp = wariai ? field(6) : std::string();
    const std::string percentDown = wariai ? field(7) : std::string();

    const std::string close = col(p.CloseColumn);
    const std::string high = col(p.HighColumn);
    const std::string low = col(p.LowColumn);
    const std::string change = col(p.ChangeColumn);
    const std::string volume = col(p.VolumeColumn);

    const std::string upperLabel = "＞設定上限値　　　";
    const std::string lowerLabel = "＞設定下限値　　　";
    enum class HitWhen { Above, Below, PositiveBelow };
    struct CheckRow {
        std::string value; // the price row's column, printed as it stands
        std::function<std::optional<Limit>()> limit;
        HitWhen when;
        std::string headline;
        std::string valueLabel;
        std::string limitLabel;
    };
    // In check order, which is also the order of the lines of a block.
    const std::array<CheckRow, CheckCount> checks = {{
        {highlow ? high : close,
         [&] { return wariai ? percentLimit(percentUp, reference, true) : amountLimit(upperPrice); }, HitWhen::Above,
         highlow ? "本日の高値が設定上限値を上回りました。" : "本日の株価が設定上限値を上回りました。",
         highlow ? "＞本日の高値　　　" : "＞本日の株価　　　", upperLabel},
        {highlow ? low : close,
         [&] { return wariai ? percentLimit(percentDown, reference, false) : amountLimit(lowerPrice); },
         HitWhen::PositiveBelow,
         highlow ? "本日の安値が設定下限値を下回りました。" : "本日の株価が設定下限値を下回りました。",
         highlow ? "＞本日の安値　　　" : "＞本日の株価　　　", lowerLabel},
        {change, [&] { return amountLimit(field(8)); }, HitWhen::Above, "本日の株価が設定上限値を上回りました。",
         "＞本日の株価変動　", upperLabel},
        {change, [&] { return amountLimit(field(9)); }, HitWhen::Below, "本日の株価変動が設定下限値を下回りました。",
         "＞本日の株価変動　", lowerLabel},
        {volume, [&] { return amountLimit(field(10)); }, HitWhen::Above, "本日の出来高が設定上限値を上回りました。",
         "＞本日の出来高　　", upperLabel},
        {volume, [&] { return amountLimit(field(11)); }, HitWhen::Below, "本日の出来高が設定下限値を下回りました。",
         "＞本日の出来高　　", lowerLabel},
    }};

    SlotJudgement j;
    std::array<std::string, CheckCount> limitTexts;
    // Each check on its own: the value first, then its limit; one that does
    // not convert is off.
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const CheckRow& c = checks[i];
        const auto value = number(c.value);
        if (!value)
            continue;
        const auto limit = c.limit();
        if (!limit)
            continue;
        limitTexts[i] = limit->text;
        switch (c.when) {
        case HitWhen::Above: j.hit[i] = *value > limit->value; break;
        case HitWhen::Below: j.hit[i] = *value < limit->value; break;
        case HitWhen::PositiveBelow: j.hit[i] = *value > Zero && *value < limit->value; break;
        }
    }
    if (!j.anyHit())
        return j;

    std::vector<std::string>& b = j.block;
    b.push_back(std::string(50, '*'));
    b.push_back(col(p.NameColumn) + "がチェックにかかりました！！！");
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!j.hit[i])
            continue;
        b.push_back(checks[i].headline);
        b.push_back(checks[i].valueLabel + checks[i].value);
        b.push_back(checks[i].limitLabel + limitTexts[i]);
    }
    return j;
}

const std::string NoHitLine = "持株のうちチェックにかかる銘柄はありませんでした。";

std::string CheckFileNameFor(const std::string& workDate)
{
    return "ck" + workDate + ".txt";
}

std::string CheckTitle(const std::string& workDate)
{
    return "持株チェック結果（" + workDate + "）";
}

std::string NoRecordLine(const std::string& code)
{
    return code + " ***本日のデータに記録が存在しません*** ";
}

bool CheckPreCheckPasses(const std::vector<std::string>& todayRows, int slotCount)
{
    for (int i = 0; i < slotCount; ++i)
        if (!EntryAt(todayRows, i).empty())
            return true;
    return false;
}

CheckResult CheckResultLines(const std::string& workDate, const std::vector<std::string>& watchList,
                             const std::vector<std::string>& todayRows, const shared::PriceFileParams& params,
                             int slotCount)
{
    CheckResult r;
    r.lines = {ResultBanner, CheckTitle(workDate)};
    for (int i = 0; i < slotCount; ++i) {
        const std::string& entry = EntryAt(watchList, i);
        const std::string code = shared::GetField(entry, params.FieldSep, 1);
        if (code == "0000")
            continue;
        const std::string& row = EntryAt(todayRows, i);
        if (row.empty()) {
            r.lines.push_back(NoRecordLine(code));
            continue;
        }
        // A longer code beginning with "0000" has the unused-slot line as its
        // row: no operand converts, so it writes nothing.
        SlotJudgement j = JudgeSlot(entry, row, params);
        if (j.anyHit()) {
            r.anyHit = true;
            r.lines.insert(r.lines.end(), j.block.begin(), j.block.end());
        }
    }
    if (!r.anyHit)
        r.lines.push_back(NoHitLine);
    return r;
}

} // namespace checkrun
