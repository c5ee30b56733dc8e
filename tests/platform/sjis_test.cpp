#include "platform/errors.h"
#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// UTF-8 bytes of a u8 literal, whatever the execution character set.
std::string utf8(const char8_t* s)
{
    return std::string(reinterpret_cast<const char*>(s));
}

QString q(const char8_t* s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s));
}

std::string messageOf(auto&& fn)
{
    try {
        fn();
    } catch (const EConvertError& e) {
        return e.message();
    }
    ADD_FAILURE() << "no EConvertError";
    return std::string();
}

TEST(Sjis, RoundTripsThroughQStringAndUtf8)
{
    struct Case {
        std::string sjis;
        std::string unicode; // UTF-8
    };
    const Case cases[] = {
        {"", ""},
        {"abc,123", "abc,123"},
        {"株価監視画面", utf8(u8"株価監視画面")},
        {"ｴﾗｰ", utf8(u8"ｴﾗｰ")},
        {"表示", utf8(u8"表示")}, // the second byte of 表 is 0x5C
        {"C:\\~", "C:\\~"},
        {"～①", utf8(u8"～①")},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unicode);
        const QString qs = sjis::toQString(c.sjis);
        EXPECT_EQ(qs, QString::fromUtf8(c.unicode.data(), qsizetype(c.unicode.size())));
        EXPECT_EQ(sjis::fromQString(qs), c.sjis);
        EXPECT_EQ(sjis::toUtf8(c.sjis), c.unicode);
        EXPECT_EQ(sjis::fromUtf8(c.unicode), c.sjis);
        EXPECT_TRUE(sjis::representable(qs));
    }
}

// Each byte that is not Shift-JIS shows as a private-use character of its own
// and converts back to that byte, so such a text survives a widget.
TEST(Sjis, InvalidBytesShowAsRawByteCharactersAndComeBack)
{
    struct Case {
        std::string sjis;
        const char8_t* shown;
    };
    const Case cases[] = {
        {"\x80", u8"\uF780"},     {"a\xA0z", u8"a\uF7A0z"},      {"\xFD\xFE\xFF", u8"\uF7FD\uF7FE\uF7FF"},
        {"x\x81", u8"x\uF781"},                                  // lead byte cut off at the end
        {"\x81 a", u8"\uF781 a"},                                // lead byte before a byte that is no trail byte
        {"\x81\n", u8"\uF781\n"}, {"\xEF\x40株", u8"\uF7EF@株"}, // unassigned pair
        {"\xF0\x40", u8"\uE000"},                                // the user-defined area is a code of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.shown));
        const QString shown = sjis::toQString(c.sjis);
        EXPECT_EQ(shown, q(c.shown));
        EXPECT_TRUE(sjis::representable(shown));
        EXPECT_EQ(sjis::fromQString(shown), c.sjis);
    }
    for (int b = 0x80; b <= 0xFF; ++b)
        EXPECT_TRUE(sjis::isRawByteChar(sjis::rawByteChar(static_cast<unsigned char>(b)))) << b;
    EXPECT_FALSE(sjis::isRawByteChar(u'\uF77F'));
    EXPECT_FALSE(sjis::isRawByteChar(u'\uF800'));
    // File-system names know no raw bytes.
    EXPECT_THROW(sjis::fromUtf8(utf8(u8"\uF780")), EConvertError);
}

TEST(Sjis, TextWithoutTargetFormIsRefusedNamingIt)
{
    EXPECT_FALSE(sjis::representable(q(u8"ab한")));
    EXPECT_FALSE(sjis::representable(q(u8"😀")));
    EXPECT_TRUE(sjis::representable(q(u8"株価 ABC")));

    EXPECT_EQ(messageOf([] { sjis::fromQString(q(u8"株한b")); }), "'株\\uD55Cb' はシフトJISに変換できません");
    EXPECT_EQ(messageOf([] { sjis::fromUtf8(utf8(u8"a😀")); }), "'a\\u1F600' はシフトJISに変換できません");
    EXPECT_EQ(messageOf([] {
                  sjis::fromUtf8(
                      "a\xFF"
                      "b");
              }),
              "'a\\xFFb' はシフトJISに変換できません");
    EXPECT_EQ(messageOf([] { sjis::toUtf8("株\x80価\x81"); }),
              "'株\\x80価\\x81' はシフトJISの文字列として正しくありません");
}

// Shift-JIS holds a few characters only as another one: such a character in
// a name is refused as one without any form, for the name would come back as
// another file's. Its look-alike that does come back is kept; texts that are
// no names keep converting it as before.
TEST(Sjis, ANameConvertsOnlyWhenItsShiftJisFormComesBackAsItself)
{
    const struct {
        const char8_t* name;
        const char* shown; // as a message names it
    } refused[] = {
        {u8"株価\u301Cデータ", "株価\\u301Cデータ"}, // 〜, typed by Linux input methods, is 0x8160: ～
        {u8"a\u2212b", "a\\u2212b"},                 // − comes back as －
        {u8"C:\u00A5bin", "C:\\u00A5bin"},           // ¥ is 0x5C, "\\"
        {u8"\u2016\u00A2", "\\u2016\\u00A2"},        // ‖ and ¢ as ∥ and ￠
        {u8"a\U000E0041b", "a\\uE0041b"},            // a tag character gives no byte at all
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.shown);
        const std::string message = std::string("'") + c.shown + "' はシフトJISに変換できません";
        EXPECT_EQ(messageOf([&] { sjis::fromUtf8(utf8(c.name)); }), message);
        EXPECT_EQ(messageOf([&] { sjis::nameFromQString(q(c.name)); }), message);
        EXPECT_FALSE(sjis::nameRepresentable(q(c.name)));
        EXPECT_EQ(sjis::describeUtf8(utf8(c.name)), c.shown);
    }
    EXPECT_EQ(sjis::fromQString(q(u8"株価\u301Cデータ")), "株価\x81\x60データ");

    // What comes back as itself, raw bytes of a loaded text included.
    const struct {
        const char8_t* name;
        std::string sjis;
    } kept[] = {
        {u8"株価\uFF5Eデータ", "株価\x81\x60データ"},
        {u8"\uFF0D\uFFE0\u2225\\~", "\x81\x7C\x81\x91\x81\x61\\~"},
        {u8"\u2252", "\x81\xE0"}, // held twice: the one code it converts to
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(utf8(c.name));
        EXPECT_EQ(sjis::fromUtf8(utf8(c.name)), c.sjis);
        EXPECT_EQ(sjis::nameFromQString(q(c.name)), c.sjis);
        EXPECT_TRUE(sjis::nameRepresentable(q(c.name)));
        EXPECT_EQ(sjis::describeUtf8(utf8(c.name)), c.sjis);
    }
    EXPECT_EQ(sjis::nameFromQString(q(u8"a\uF780")), "a\x80");
    // A raw lead byte that would take the next character as its pair.
    EXPECT_EQ(messageOf([] { sjis::nameFromQString(q(u8"\uF781@")); }), "'\\uF781@' はシフトJISに変換できません");
}

TEST(Sjis, LeadBytes)
{
    const struct {
        unsigned char c;
        bool lead;
    } cases[] = {{0x40, false}, {0x80, false}, {0x81, true}, {0x9F, true},  {0xA0, false},
                 {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(sjis::isLeadByte(c.c), c.lead) << int(c.c);
}

// The start of a text that a cut keeps: whole characters only.
TEST(Sjis, WholeCharacterBytesNeverEndsInsideACharacter)
{
    const struct {
        std::string text;
        std::size_t maxBytes;
        std::size_t kept;
    } cases[] = {
        {"abc", 5, 3},    {"abc", 2, 2},  {"", 4, 0},
        {"ab株", 3, 2},   {"ab株", 4, 4}, {"表示", 3, 2}, // the second byte 0x5C of 表 splits nothing
        {"ab\x81", 3, 2},                                 // a lead byte without its second byte
        {"ｱｲｳ", 2, 2},                                    // half-width kana are one byte each
    };
    for (const auto& c : cases)
        EXPECT_EQ(sjis::wholeCharacterBytes(c.text, c.maxBytes), c.kept) << c.text << " " << c.maxBytes;
}

} // namespace
