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
#include <string_view>
#include <tuple>

// Empty until FormCreate sets it; LoadSettings and SaveSettings both use it.
std::string SettingsFileName;
// Set by main to the form it creates.
ThjsForm* hjsForm = nullptr;

namespace {

using displaysettings::DisplayMode;

const std::string StepHint = "右クリックで時間が、左クリックで分が変更できます";

// Minutes in one hour; a right press steps a time forward by an hour.
constexpr std::int16_t HourStep = 60;

// The up arrow adds a minute and the down arrow takes one away.
std::int16_t arrowStep(platform::UpDown::Button button)
{
    return button == platform::UpDown::Button::Up ? std::int16_t{1} : std::int16_t{-1};
}

QLineEdit* timeEdit(QGroupBox* group, const std::string& text, int left)
{
    QLineEdit* edit = platform::lengthFreeEdit(group, left, 25, 41, 20);
    // Read-only, so a time changes only through its up-down or a loaded settings line.
    edit->setReadOnly(true);
    platform::setText(edit, text);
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

    GroupBox1 = platform::captioned<QGroupBox>(this, "表示する条件", 16, 7, 305, 98);
    // 00:00 to 23:59 covers the whole day; these defaults stay when no settings file exists.
    kara_Edit = timeEdit(GroupBox1, "00:00", 24);
    kara_UD = stepper(GroupBox1, 65);
    kara_Lbl = platform::captioned<QLabel>(GroupBox1, "から", 84, 29, 22, 12);
    made_Edit = timeEdit(GroupBox1, "23:59", 112);
    made_UD = stepper(GroupBox1, 153);
    aida_Lbl = platform::captioned<QLabel>(GroupBox1, "の間なら表示する", 172, 29, 91, 12);
    // The two times are named by the words after them, not by the group box.
    kara_Lbl->setBuddy(kara_Edit);
    aida_Lbl->setBuddy(made_Edit);
    ikkai_CBox = platform::captioned<QCheckBox>(GroupBox1, "一度だけ表示する", 24, 64, 121, 17);
    // Checked by default; LoadSettings overrides it from the file's third line.
    ikkai_CBox->setChecked(true);

    // displayModeGroup builds the group box and its three radio buttons; parts() hands them back
    // in that order for the tie.
    std::tie(GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn) =
        platform::displayModeGroup(this, "株価データファイルの表示", {16, 111, 305, 98}, 32, 20, {105, 213, 77})
            .parts();
    std::tie(GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn) =
        platform::displayModeGroup(this, "持株チェック結果ファイルの表示", {16, 216, 305, 105}, 32, 24, {105, 217, 77})
            .parts();

    close_Btn = platform::captioned<QPushButton>(this, "閉じる", 245, 327, 75, 25);

    // GroupBox3, GroupBox5, GroupBox1, then the button, so the window starts
    // at the selected radio of GroupBox3; each up-down after its time.
    QWidget* const order[] = {
        dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn,
        kara_Edit,      kara_UD,        made_Edit,       made_UD,        ikkai_CBox,     close_Btn,
    };
    // Starting at 1 links each widget to the one before it, so focus follows the array from first
    // to last.
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Each event runs under the central handler, which shows what escapes.
    platform::connectGuarded(close_Btn, &QPushButton::clicked, this, &ThjsForm::close_BtnClick);
    platform::connectGuarded(kara_UD, &platform::UpDown::clicked, this, &ThjsForm::kara_UDClick);
    platform::connectGuarded(kara_UD, &platform::UpDown::mouseDown, this, &ThjsForm::kara_UDMouseDown);
    platform::connectGuarded(made_UD, &platform::UpDown::clicked, this, &ThjsForm::made_UDClick);
    platform::connectGuarded(made_UD, &platform::UpDown::mouseDown, this, &ThjsForm::made_UDMouseDown);
}

void ThjsForm::FormCreate()
{
    // Set before LoadSettings runs; the name is relative to the current folder.
    SettingsFileName = "trelview.dat";
    LoadSettings();
}

// Each line is applied as it is read, so a read error keeps the lines before.
void ThjsForm::LoadSettings()
{
    // With no file, every control keeps the value the constructor gave it.
    if (!platform::fileExists(SettingsFileName))
        return;
    platform::TextReader reader(SettingsFileName);
    // Five lines are read in the order SaveSettings writes them: from-time, until-time, once flag,
    // day-record mode, then check-result mode.
    platform::setText(kara_Edit, reader.readLine());
    platform::setText(made_Edit, reader.readLine());
    // Any line other than "ikkai" clears the box.
    ikkai_CBox->setChecked(displaysettings::onceFromLine(reader.readLine()));
    platform::selectDisplayMode({GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn},
                                shared::DisplayModeFromKey(reader.readLine()));
    platform::selectDisplayMode({GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn},
                                shared::DisplayModeFromKey(reader.readLine()));
    reader.close();
}

// Written beside and renamed into place: a failed write keeps the old file.
void ThjsForm::SaveSettings()
{
    // The times as the edits hold them: a line loaded is written from its bytes.
    const platform::SharedText from = platform::sharedText(kara_Edit);
    const platform::SharedText until = platform::sharedText(made_Edit);
    // The five lines in the order LoadSettings reads them back.
    const std::string_view lines[] = {
        from,
        until,
        displaysettings::onceLine(ikkai_CBox->isChecked()),
        shared::DisplayModeKey(
            platform::displayModeOf<DisplayMode>({GroupBox3, dt_hyoji1_RBtn, dt_hyoji2_RBtn, dt_nohyoji_RBtn})),
        shared::DisplayModeKey(
            platform::displayModeOf<DisplayMode>({GroupBox5, ck_hyoji1_RBtn, ck_hyoji2_RBtn, ck_nohyoji_RBtn})),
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
    // A left click on an arrow moves the time one minute; displaysettings::stepTime computes the
    // new text.
    platform::setText(kara_Edit, StepTime(platform::text(kara_Edit), arrowStep(button)));
}

void ThjsForm::kara_UDMouseDown(Qt::MouseButton button)
{
    // A press of any other mouse button changes nothing here; arrow clicks arrive through
    // kara_UDClick.
    if (button == Qt::RightButton)
        platform::setText(kara_Edit, StepTime(platform::text(kara_Edit), HourStep));
}

void ThjsForm::made_UDClick(platform::UpDown::Button button)
{
    platform::setText(made_Edit, StepTime(platform::text(made_Edit), arrowStep(button)));
}

void ThjsForm::made_UDMouseDown(Qt::MouseButton button)
{
    // As for the from-time: only a right press steps the until-time by an hour.
    if (button == Qt::RightButton)
        platform::setText(made_Edit, StepTime(platform::text(made_Edit), HourStep));
}

void ThjsForm::closeEvent(QCloseEvent* event)
{
    // The window closes without SaveSettings, so changes made since loading are not written.
    event->accept();
    platform::app::terminate();
}
