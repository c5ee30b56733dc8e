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

std::optional<long double> number(std::string_view text)
{
    long double value = 0;
    if (!platform::tryStrToFloat(text, value))
        return std::nullopt;
    return value;
}

// A limit and the text its limit line shows after the label: the limit field
// as it stands, or in percent mode the computed limit and its formula.
struct Limit {
    long double value = 0;
    std::string_view raw;
    std::string shown;  // percent mode: the computed limit
    std::string factor; // percent mode: the factor
};

// Percent mode: reference × factor, the factor being percent × 0.01 ± 1.
std::optional<Limit> percentLimit(std::string_view percentText, std::string_view referenceText, bool upper)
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
    std::string limitText = platform::floatToStr(limit);
    const auto shown = number(limitText);
    if (!shown)
        return std::nullopt;
    return Limit{*shown, referenceText, std::move(limitText), platform::floatToStr(factor)};
}

std::optional<Limit> amountLimit(std::string_view limitText)
{
    const auto limit = number(limitText);
    if (!limit)
        return std::nullopt;
    return Limit{*limit, limitText, {}, {}};
}

void limitLine(const LineSink& out, std::string_view label, const Limit& limit)
{
    if (limit.shown.empty())
        out({label, limit.raw});
    else
        out({label, limit.shown, " ( = ", limit.raw, " x ", limit.factor, " )"});
}

} // namespace

bool AnyHit(const CheckHits& hits)
{
    for (const bool h : hits)
        if (h)
            return true;
    return false;
}

CheckHits JudgeSlot(std::string_view entry, std::string_view row, const shared::PriceFileParams& p,
                    const LineSink& block)
{
    const std::string& sep = p.FieldSep;
    auto field = [&](std::uint8_t n) { return shared::FieldView(entry, sep, n); };
    auto col = [&](int n) { return shared::FieldView(row, sep, static_cast<std::uint8_t>(n)); };

    const bool wariai = field(12) == shared::keys::wariai;
    const bool highlow = field(13) == shared::keys::highlow;
    const std::string_view upperPrice = wariai ? std::string_view() : field(3);
    const std::string_view lowerPrice = wariai ? std::string_view() : field(4);
    const std::string_view reference = wariai ? field(5) : std::string_view();
    const std::string_view percentUp = wariai ? field(6) : std::string_view();
    const std::string_view percentDown = wariai ? field(7) : std::string_view();

    const std::string_view close = col(p.CloseColumn);
    const std::string_view high = col(p.HighColumn);
    const std::string_view low = col(p.LowColumn);
    const std::string_view change = col(p.ChangeColumn);
    const std::string_view volume = col(p.VolumeColumn);

    const std::string_view upperLabel = "＞設定上限値　　　";
    const std::string_view lowerLabel = "＞設定下限値　　　";
    enum class HitWhen { Above, Below, PositiveBelow };
    struct CheckRow {
        std::string_view value; // the price row's column, printed as it stands
        std::function<std::optional<Limit>()> limit;
        HitWhen when;
        std::string_view headline;
        std::string_view valueLabel;
        std::string_view limitLabel;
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

    CheckHits hit{};
    std::array<std::optional<Limit>, CheckCount> limits;
    // Each check on its own: the value first, then its limit; one that does
    // not convert is off.
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const CheckRow& c = checks[i];
        const auto value = number(c.value);
        if (!value)
            continue;
        limits[i] = c.limit();
        if (!limits[i])
            continue;
        const long double limit = limits[i]->value;
        switch (c.when) {
        case HitWhen::Above: hit[i] = *value > limit; break;
        case HitWhen::Below: hit[i] = *value < limit; break;
        case HitWhen::PositiveBelow: hit[i] = *value > Zero && *value < limit; break;
        }
    }
    if (!AnyHit(hit))
        return hit;

    block({std::string(50, '*')});
    block({col(p.NameColumn), "がチェックにかかりました！！！"});
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!hit[i])
            continue;
        block({checks[i].headline});
        block({checks[i].valueLabel, checks[i].value});
        limitLine(block, checks[i].limitLabel, *limits[i]);
    }
    return hit;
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

bool CheckPreCheckPasses(const std::vector<std::string>& todayRows, int slotCount)
{
    for (int i = 0; i < slotCount; ++i)
        if (!EntryAt(todayRows, i).empty())
            return true;
    return false;
}

bool CheckResultLines(const LineSink& out, const std::string& workDate, const std::vector<std::string>& watchList,
                      const std::vector<std::string>& todayRows, const shared::PriceFileParams& params, int slotCount)
{
    bool anyHit = false;
    out({ResultBanner});
    out({CheckTitle(workDate)});
    for (int i = 0; i < slotCount; ++i) {
        const std::string& entry = EntryAt(watchList, i);
        const std::string_view code = shared::FieldView(entry, params.FieldSep, 1);
        if (code == "0000")
            continue;
        const std::string& row = EntryAt(todayRows, i);
        if (row.empty()) {
            // Field 1 followed by the 40-byte no-record text.
            out({code, " ***本日のデータに記録が存在しません*** "});
            continue;
        }
        // A longer code beginning with "0000" has the unused-slot line as its
        // row: no operand converts, so it writes nothing.
        if (AnyHit(JudgeSlot(entry, row, params, out)))
            anyHit = true;
    }
    if (!anyHit)
        out({NoHitLine});
    return anyHit;
}

} // namespace checkrun
