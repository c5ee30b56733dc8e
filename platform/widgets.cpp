#include "platform/widgets.h"

#include "platform/errors.h"
#include "platform/sjis.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QValidator>
#include <QVariant>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The frame the outer sizes count: 4 pixels each side and a 19-pixel
// caption.
constexpr int kBorder = 4;
constexpr int kCaption = 19;

// The font of every window.
const std::string FormFont = "ＭＳ Ｐゴシック";

// What setText showed in an edit and the bytes it came from: while the edit
// still shows that text, text() gives those bytes back unchanged (codes that
// Shift-JIS holds twice and undecodable bytes included).
constexpr const char* kLoadedBytes = "vantrelLoadedBytes";
constexpr const char* kLoadedText = "vantrelLoadedText";

QString loadedText(const QLineEdit* edit)
{
    return edit->property(kLoadedText).toString();
}

class ShiftJisValidator : public QValidator {
public:
    ShiftJisValidator(const std::string& refused, bool names, QLineEdit* edit)
        : QValidator(edit), names_(names), before_(edit->text())
    {
        for (char c : refused)
            refused_ += QChar(static_cast<char16_t>(static_cast<unsigned char>(c)));
        for (char16_t c = 0; c < 0x20; ++c)
            refused_ += QChar(c);
        refused_ += QChar(u'\x7F');
        countLoaded(loadedText(edit));
        // setText sets the loaded text as a property: counted once then, not
        // at every keystroke.
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    bool names() const { return names_; }

    // Refuses only what the investor adds. A character that is refused, has
    // no Shift-JIS form (in a name, none that comes back) or stands for a raw
    // byte may stay as often as the loaded text holds it, so a loaded value
    // never locks its edit. Beyond that, an insertion (a paste) loses its
    // characters without a form and keeps the rest; one with a refused
    // character, which would join what the pasted text kept apart, is refused
    // whole, as is one of which nothing is left, as a refused key is: the
    // edit keeps its selection and undo steps.
    State validate(QString& input, int& pos) const override
    {
        // What was inserted lies between the start and the end that the text
        // before the change shares; the cursor stands after an insertion.
        const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype shorter = std::min(before_.size(), input.size());
        qsizetype tail = 0;
        while (tail < std::min(shorter, input.size() - cursor) &&
               input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail])
            ++tail;
        qsizetype head = 0;
        while (head < shorter - tail && input[head] == before_[head])
            ++head;
        qsizetype end = input.size() - tail;
        // A surrogate pair goes as one.
        if (head > 0 && head < input.size() && input[head].isLowSurrogate() && input[head - 1].isHighSurrogate())
            --head;
        if (end > head && end < input.size() && input[end].isLowSurrogate() && input[end - 1].isHighSurrogate())
            ++end;
        if (head == end)
            return Acceptable;

        // The suspect characters the change kept, then those it inserts.
        std::unordered_map<char16_t, qsizetype> counts;
        const auto count = [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i)
                if (kind(input[i]) != Kind::Plain)
                    ++counts[input[i].unicode()];
        };
        count(0, head);
        count(end, input.size());
        QString kept;
        int droppedBeforeCursor = 0;
        for (qsizetype i = head; i < end;) {
            const qsizetype n = input[i].isHighSurrogate() && i + 1 < end && input[i + 1].isLowSurrogate() ? 2 : 1;
            const QChar c = input[i];
            const Kind k = kind(c);
            bool keep = true;
            if (k != Kind::Plain) {
                const auto loaded = loaded_.find(c.unicode());
                qsizetype& held = counts[c.unicode()];
                keep = loaded != loaded_.end() && held < loaded->second;
                if (keep)
                    ++held;
                else if (k == Kind::Refused)
                    return Invalid;
            }
            if (keep)
                kept += QStringView(input).mid(i, n);
            else if (i < cursor)
                droppedBeforeCursor += static_cast<int>(n);
            i += n;
        }
        if (kept.size() == end - head)
            return Acceptable;
        if (kept.isEmpty())
            return Invalid;
        input.replace(head, end - head, kept);
        pos -= droppedBeforeCursor;
        return Acceptable;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DynamicPropertyChange &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kLoadedText)
            countLoaded(loadedText(static_cast<QLineEdit*>(watched)));
        return false;
    }

private:
    // The suspect characters: refused by the edit (control characters, the
    // given ASCII), or without a Shift-JIS form that the edit may take (a
    // surrogate and a raw byte's stand-in included).
    enum class Kind : unsigned char { Plain, Refused, FormLess };

    Kind kind(QChar c) const
    {
        // The conversion is asked once per character the edit meets.
        const auto known = kinds_.find(c.unicode());
        if (known != kinds_.end())
            return known->second;
        Kind k = Kind::Plain;
        if (refused_.contains(c))
            k = Kind::Refused;
        else if (c.isSurrogate() || sjis::isRawByteChar(c.unicode()) ||
                 !(names_ ? sjis::nameRepresentable(QString(c)) : sjis::representable(QString(c))))
            k = Kind::FormLess;
        kinds_.emplace(c.unicode(), k);
        return k;
    }

    void countLoaded(const QString& loaded)
    {
        loaded_.clear();
        for (QChar c : loaded)
            if (kind(c) != Kind::Plain)
                ++loaded_[c.unicode()];
    }

    const bool names_;
    QString refused_;
    // The edit's text before the change validate() sees.
    QString before_;
    // How often each suspect character stands in the loaded text.
    std::unordered_map<char16_t, qsizetype> loaded_;
    mutable std::unordered_map<char16_t, Kind> kinds_;
};

// The keys of one radio group; lives as long as its first radio.
class RadioGroupKeys : public QObject {
public:
    explicit RadioGroupKeys(std::initializer_list<QRadioButton*> group) : QObject(*group.begin()), radios(group) {}

    void updateTabStops()
    {
        const bool any =
            std::any_of(radios.begin(), radios.end(), [](const QRadioButton* r) { return r->isChecked(); });
        for (QRadioButton* r : radios) {
            const bool stop = any ? r->isChecked() : r == radios.front();
            r->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }

    const std::vector<QRadioButton*> radios;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        int step = 0;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: step = -1; break;
        case Qt::Key_Down:
        case Qt::Key_Right: step = 1; break;
        default: return false;
        }
        const auto from = std::find(radios.begin(), radios.end(), watched);
        const auto count = static_cast<std::ptrdiff_t>(radios.size());
        for (std::ptrdiff_t k = 1; k < count; ++k) {
            QRadioButton* next = radios[static_cast<std::size_t>(((from - radios.begin()) + step * k + count) % count)];
            if (!next->isEnabled())
                continue;
            next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            next->setChecked(true);
            break;
        }
        return true;
    }
};

// Runs its hooks after the radio has taken a release.
class ReleaseHooks : public QObject {
public:
    ReleaseHooks(QRadioButton* radio, std::function<void()> mouseUp, std::function<void()> keyUp)
        : QObject(radio), mouseUp_(std::move(mouseUp)), keyUp_(std::move(keyUp))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const std::function<void()>* hook = event->type() == QEvent::MouseButtonRelease ? &mouseUp_
                                            : event->type() == QEvent::KeyRelease       ? &keyUp_
                                                                                        : nullptr;
        if (!hook)
            return false;
        // The radio first (a click selects it there). Returning true ends this
        // delivery only: an event the radio ignored still goes on to its parent.
        watched->event(event);
        if (*hook)
            (*hook)();
        return true;
    }

private:
    std::function<void()> mouseUp_;
    std::function<void()> keyUp_;
};

} // namespace

QString qstr(const std::string& text)
{
    return sjis::toQString(text);
}

void setWindowCaption(QWidget* window, const std::string& caption)
{
    window->setWindowTitle(qstr(caption));
}

void setCaption(QAbstractButton* button, const std::string& caption)
{
    button->setText(qstr(caption));
}

void setCaption(QLabel* label, const std::string& caption)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(qstr(caption));
}

void setCaption(QGroupBox* box, const std::string& caption)
{
    box->setTitle(qstr(caption));
}

void setTabCaption(QTabWidget* tabs, int index, const std::string& caption)
{
    tabs->setTabText(index, qstr(caption));
}

void setHint(QWidget* widget, const std::string& hint)
{
    widget->setToolTip(qstr(hint));
}

namespace {

// What an edit or a memo shows of a text: all of it up to ShownBytes, else
// its start cut at a whole character.
std::string_view shownStart(std::string_view text)
{
    return text.size() <= ShownBytes ? text : text.substr(0, sjis::wholeCharacterBytes(text, ShownBytes));
}

// The bytes setText put in the edit, while it still shows them.
std::optional<SharedText> shownAsSet(const QLineEdit* edit)
{
    if (!edit->property(kLoadedText).isValid() || edit->text() != loadedText(edit))
        return std::nullopt;
    return edit->property(kLoadedBytes).value<SharedText>();
}

} // namespace

void setText(QLineEdit* edit, SharedText text)
{
    // Only the part shown is converted and laid out.
    const QString shown = sjis::toQString(shownStart(text));
    // Before the text goes in, so that the validator already knows it.
    edit->setProperty(kLoadedBytes, QVariant::fromValue(std::move(text)));
    edit->setProperty(kLoadedText, shown);
    edit->setText(shown);
}

namespace {

// What the edit shows, converted: a name edit gives only a name that comes back.
std::string shownConverted(const QLineEdit* edit)
{
    const QString shown = edit->text();
    const auto* restricted = dynamic_cast<const ShiftJisValidator*>(edit->validator());
    return restricted && restricted->names() ? sjis::nameFromQString(shown) : sjis::fromQString(shown);
}

} // namespace

std::string text(const QLineEdit* edit)
{
    if (const std::optional<SharedText> bytes = shownAsSet(edit))
        return std::string(bytes->view());
    return shownConverted(edit);
}

SharedText sharedText(const QLineEdit* edit)
{
    if (std::optional<SharedText> bytes = shownAsSet(edit))
        return std::move(*bytes);
    return shownConverted(edit);
}

void appendLine(QPlainTextEdit* memo, const std::string& line)
{
    memo->appendPlainText(sjis::toQString(shownStart(line)));
}

std::string lines(const QPlainTextEdit* memo)
{
    std::string out;
    const QTextDocument* doc = memo->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (b != doc->begin())
            out += "\n";
        out += sjis::fromQString(b.text());
    }
    return out;
}

Memo::Memo(QWidget* window, Setup setup) : QObject(window), window_(window), setup_(std::move(setup))
{
    if (window->isVisible())
        widget();
    else
        window->installEventFilter(this);
}

bool Memo::eventFilter(QObject* watched, QEvent* event)
{
    // The window sends its show event once its present children are shown and
    // before it first paints.
    if (watched == window_ && event->type() == QEvent::Show)
        widget();
    return false;
}

QPlainTextEdit* Memo::widget()
{
    if (memo_)
        return memo_;
    window_->removeEventFilter(this);
    memo_ = new QPlainTextEdit(window_);
    if (setup_)
        setup_(memo_);

    // Back to this object's place among the window's widgets: stacked (which
    // orders the window's children too) under the first widget made after
    // it, and in the focus order right after the last one made before it, or
    // first. setTabOrder takes only widgets that accept focus.
    const QObjectList& siblings = window_->children();
    const qsizetype place = siblings.indexOf(this);
    QWidget* before = window_;
    QWidget* after = nullptr;
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (!w || w == memo_ || w->isWindow())
            continue;
        if (i < place && w->focusPolicy() != Qt::NoFocus)
            before = w;
        if (i > place && !after)
            after = w;
    }
    if (after)
        memo_->stackUnder(after);
    const Qt::FocusPolicy windowPolicy = window_->focusPolicy();
    if (before == window_ && windowPolicy == Qt::NoFocus)
        window_->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(before, memo_);
    window_->setFocusPolicy(windowPolicy);

    // The same appends as if the lines had gone in at once, still hidden.
    for (const std::string& line : std::exchange(waiting_, {}))
        appendLine(memo_, line);
    // As the window shows its children: all but those hidden on purpose.
    if (window_->isVisible() && !memo_->testAttribute(Qt::WA_WState_ExplicitShowHide))
        memo_->show();
    return memo_;
}

void appendLine(Memo* memo, const std::string& line)
{
    if (memo->built())
        appendLine(memo->memo_, line);
    else
        memo->waiting_.emplace_back(shownStart(line));
}

std::string lines(Memo* memo)
{
    return lines(memo->widget());
}

void applyFormFont(QWidget* window)
{
    QFont font(qstr(FormFont));
    font.setPixelSize(12);
    window->setFont(font);
}

void substituteFormFont()
{
    QFont::insertSubstitution(qstr(FormFont), QStringLiteral("IPAPGothic"));
}

void setFormBounds(QWidget* window, int left, int top, int outerWidth, int outerHeight)
{
    window->resize(outerWidth - 2 * kBorder, outerHeight - 2 * kBorder - kCaption);
    window->move(left, top);
}

void setFormSize(QWidget* window, int outerWidth, int outerHeight)
{
    int left = 0;
    int top = 0;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        left = area.x() + (area.width() - outerWidth) / 2;
        top = area.y() + (area.height() - outerHeight) / 2;
    }
    setFormBounds(window, left, top, outerWidth, outerHeight);
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
}

void restrictToShiftJis(QLineEdit* edit, const std::string& refused)
{
    edit->setValidator(new ShiftJisValidator(refused, false, edit));
}

void restrictToShiftJisName(QLineEdit* edit)
{
    edit->setValidator(new ShiftJisValidator("", true, edit));
}

void radioGroup(std::initializer_list<QRadioButton*> group)
{
    auto* keys = new RadioGroupKeys(group);
    keys->updateTabStops();
    for (QRadioButton* r : keys->radios) {
        QObject::connect(r, &QAbstractButton::toggled, keys, &RadioGroupKeys::updateTabStops);
        r->installEventFilter(keys);
    }
}

void onRelease(QRadioButton* radio, std::function<void()> mouseUp, std::function<void()> keyUp)
{
    radio->installEventFilter(new ReleaseHooks(radio, std::move(mouseUp), std::move(keyUp)));
}

QLineEdit* lengthFreeEdit(QWidget* parent, int left, int top, int width, int height)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    place(edit, left, top, width, height);
    return edit;
}

DisplayModeGroup displayModeGroup(QWidget* parent, const std::string& caption, const QRect& box, int radioLeft,
                                  int radioTop, const int (&radioWidths)[3])
{
    DisplayModeGroup group{};
    group.box = captioned<QGroupBox>(parent, caption, box.x(), box.y(), box.width(), box.height());
    QRadioButton** const radios[] = {&group.always, &group.onHit, &group.never};
    const char* const captions[] = {"いつも表示する", "チェックにかかった場合のみ表示する", "表示しない"};
    for (int i = 0; i < 3; ++i)
        *radios[i] = captioned<QRadioButton>(group.box, captions[i], radioLeft, radioTop + 24 * i, radioWidths[i], 17);
    group.always->setChecked(true);
    radioGroup({group.always, group.onHit, group.never});
    return group;
}

void checkRadio(QRadioButton* radio)
{
    radio->setChecked(true);
}

bool radioChecked(const QRadioButton* radio)
{
    return radio->isChecked();
}

} // namespace platform
