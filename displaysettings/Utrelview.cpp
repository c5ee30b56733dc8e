// The display settings window.
#include "displaysettings/Utrelview.h"

#include "displaysettings/core.h"
#include "displaysettings/timestep.h"
#include "platform/runtime.h"
#include "platform/textfile.h"
#include "platform/widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>
#include <limits>
#include <vector>

std::string SettingsFileName;
ThjsForm* hjsForm = nullptr;

namespace {

using displaysettings::DisplayMode;

const std::string StepHint = "右クリックで時間が、左クリックで分が変更できます";

constexpr std::int16_t HourStep = 60;

std::int16_t arrowStep(platform::UpDown::Button button)
{
    return button == platform::UpDown::Button::Up ? std::int16_t{1} : std::int16_t{-1};
}

void setDisplayMode(QRadioButton* always, QRadioButton* onHit, QRadioButton* never, DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::Always:
        always->setChecked(true);
        break;
    case DisplayMode::OnHit:
        onHit->setChecked(true);
        break;
    case DisplayMode::Never:
        never->setChecked(true);
        break;
    }
}

DisplayMode displayMode(const QRadioButton* always, const QRadioButton* onHit)
{
    if (always->isChecked())
        return DisplayMode::Always;
    if (onHit->isChecked())
        return DisplayMode::OnHit;
    return DisplayMode::Never;
}

QRadioButton* radio(QGroupBox* group, const std::string& caption, int left, int top, int width)
{
    auto* button = new QRadioButton(group);
    platform::setCaption(button, caption);
    platform::place(button, left, top, width, 17);
    return button;
}

QLineEdit* timeEdit(QGroupBox* group, const std::string& text, int left)
{
    auto* edit = new QLineEdit(group);
    edit->setReadOnly(true);
    // No length limit: a loaded line is shown and written back whole.
    edit->setMaxLength(std::numeric_limits<int>::max());
    platform::setText(edit, text);
    platform::place(edit, left, 25, 41, 20);
    return edit;
}

platform::UpDown* stepper(QGroupBox* group, int left)
{
    auto* upDown = new platform::UpDown(group);
    platform::setHint(upDown, StepHint);
    platform::place(upDown, left, 25, 16, 20);
    return upDown;
}

} // namespace

ThjsForm::ThjsForm(QWidget* parent) : platform::Form(parent)
{
    platform::setWindowCaption(this, "作業結果ファイル　自動表示設定");
    platform::applyFormFont(this);
    platform::setFormBounds(this, 194, 82, 347, 385);

    GroupBox1 = new QGroupBox(this);
    platform::setCaption(GroupBox1, "表示する条件");
    platform::place(GroupBox1, 16, 7, 305, 98);
    kara_Edit = timeEdit(GroupBox1, "00:00", 24);
    kara_UD = stepper(GroupBox1, 65);
    kara_Lbl = new QLabel(GroupBox1);
    platform::setCaption(kara_Lbl, "から");
    platform::place(kara_Lbl, 84, 29, 22, 12);
    made_Edit = timeEdit(GroupBox1, "23:59", 112);
    made_UD = stepper(GroupBox1, 153);
    aida_Lbl = new QLabel(GroupBox1);
    platform::setCaption(aida_Lbl, "の間なら表示する");
    platform::place(aida_Lbl, 172, 29, 91, 12);
    // The two times are named by the words after them, not by the group box.
    kara_Lbl->setBuddy(kara_Edit);
    aida_Lbl->setBuddy(made_Edit);
    ikkai_CBox = new QCheckBox(GroupBox1);
    platform::setCaption(ikkai_CBox, "一度だけ表示する");
    platform::place(ikkai_CBox, 24, 64, 121, 17);
    ikkai_CBox->setChecked(true);

    GroupBox3 = new QGroupBox(this);
    platform::setCaption(GroupBox3, "株価データファイルの表示");
    platform::place(GroupBox3, 16, 111, 305, 98);
    dt_hyoji1_RBtn = radio(GroupBox3, "いつも表示する", 32, 20, 105);
    dt_hyoji2_RBtn = radio(GroupBox3, "チェックにかかった場合のみ表示する", 32, 44, 213);
    dt_nohyoji_RBtn = radio(GroupBox3, "表示しない", 32, 68, 77);
    dt_hyoji1_RBtn->setChecked(true);

    GroupBox5 = new QGroupBox(this);
    platform::setCaption(GroupBox5, "持株チェック結果ファイルの表示");
    platform::place(GroupBox5, 16, 216, 305, 105);
    ck_hyoji1_RBtn = radio(GroupBox5, "いつも表示する", 32, 24, 105);
    ck_hyoji2_RBtn = radio(GroupBox5, "チェックにかかった場合のみ表示する", 32, 48, 217);
    ck_nohyoji_RBtn = radio(GroupBox5, "表示しない", 32, 72, 77);
    ck_hyoji1_RBtn->setChecked(true);

    close_Btn = new QPushButton(this);
    platform::setCaption(close_Btn, "閉じる");
    platform::place(close_Btn, 245, 327, 75, 25);

    // GroupBox3, GroupBox5, GroupBox1, then the button, so the window starts
    // at the selected radio of GroupBox3. The up-downs take no focus, and Qt
    // leaves a pair with such a widget as it is, so they are not listed.
    QWidget* const order[] = {
        dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn,
        ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn,
        kara_Edit, made_Edit, ikkai_CBox,
        close_Btn,
    };
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    platform::tabStopAtSelected({dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn});
    platform::tabStopAtSelected({ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn});

    // Each event runs under the central handler, which shows what escapes.
    connect(close_Btn, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { close_BtnClick(); }); });
    connect(kara_UD, &platform::UpDown::clicked, this, [this](platform::UpDown::Button b) {
        platform::guarded([this, b] { kara_UDClick(b); });
    });
    connect(kara_UD, &platform::UpDown::mouseDown, this, [this](Qt::MouseButton b) {
        platform::guarded([this, b] { kara_UDMouseDown(b); });
    });
    connect(made_UD, &platform::UpDown::clicked, this, [this](platform::UpDown::Button b) {
        platform::guarded([this, b] { made_UDClick(b); });
    });
    connect(made_UD, &platform::UpDown::mouseDown, this, [this](Qt::MouseButton b) {
        platform::guarded([this, b] { made_UDMouseDown(b); });
    });
}

void ThjsForm::FormCreate()
{
    SettingsFileName = "trelview.dat";
    LoadSettings();
}

// Each line is applied as it is read, so a read error keeps the lines before.
void ThjsForm::LoadSettings()
{
    if (!platform::fileExists(SettingsFileName))
        return;
    platform::TextReader reader(SettingsFileName);
    platform::setText(kara_Edit, reader.readLine());
    platform::setText(made_Edit, reader.readLine());
    ikkai_CBox->setChecked(displaysettings::onceFromLine(reader.readLine()));
    setDisplayMode(dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn,
                   shared::DisplayModeFromKey(reader.readLine()));
    setDisplayMode(ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn,
                   shared::DisplayModeFromKey(reader.readLine()));
    reader.close();
}

// Written beside and renamed into place: a failed write keeps the old file.
void ThjsForm::SaveSettings()
{
    const std::vector<std::string> lines = {
        platform::text(kara_Edit),
        platform::text(made_Edit),
        displaysettings::onceLine(ikkai_CBox->isChecked()),
        shared::DisplayModeKey(displayMode(dt_hyoji1_RBtn, dt_hyoji2_RBtn)),
        shared::DisplayModeKey(displayMode(ck_hyoji1_RBtn, ck_hyoji2_RBtn)),
    };
    platform::saveStringList(SettingsFileName, lines);
}

std::string ThjsForm::StepTime(const std::string& time, std::int16_t minutes)
{
    return displaysettings::stepTime(time, minutes);
}

// A failed save escapes before the end, so the window stays open.
void ThjsForm::close_BtnClick()
{
    SaveSettings();
    platform::app::terminate();
}

void ThjsForm::kara_UDClick(platform::UpDown::Button button)
{
    platform::setText(kara_Edit, StepTime(platform::text(kara_Edit), arrowStep(button)));
}

void ThjsForm::kara_UDMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        platform::setText(kara_Edit, StepTime(platform::text(kara_Edit), HourStep));
}

void ThjsForm::made_UDClick(platform::UpDown::Button button)
{
    platform::setText(made_Edit, StepTime(platform::text(made_Edit), arrowStep(button)));
}

void ThjsForm::made_UDMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        platform::setText(made_Edit, StepTime(platform::text(made_Edit), HourStep));
}

void ThjsForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    platform::app::terminate();
}
