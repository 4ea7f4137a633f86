/*
 * Three modal dialogs turn a text cell into a field: TFrmCount for count-up and count-down,
 * TFrmLap for a lap counter, TFrmRadar for a radar. Each edit seeds the widgets from the cell when
 * it already holds that kind, or from defaults otherwise, runs exec and writes the cell back only
 * on acceptance, returning whether it did. The counter and lap dialogs share insertStartCancel,
 * whose Start button also sets the cell running; their previews use FormatCounter and FormatLap
 * with spaces shown as middle dots, while the radar preview goes to an LED matrix widget.
 */
#include "fielddialogs.h"

#include "fieldformat.h"
#include "ledmatrixwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lumetra::text {

namespace {

QComboBox* choices(const char* name, const QStringList& items, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

QPushButton* addButton(QDialogButtonBox* box, const QString& text, const char* name,
                       QDialogButtonBox::ButtonRole role)
{
    QPushButton* button = box->addButton(text, role);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// "Insert", "Start" and "Cancel": both of the first two accept; "Start" also sets `startRunning`.
QDialogButtonBox* insertStartCancel(QDialog* dialog, bool& startRunning)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* insert =
        addButton(buttons, QStringLiteral("Insert"), "GBInsert", QDialogButtonBox::AcceptRole);
    QPushButton* start = addButton(buttons, QStringLiteral("Start"), "GBStart", QDialogButtonBox::AcceptRole);
    addButton(buttons, QStringLiteral("Cancel"), "GBEsc", QDialogButtonBox::RejectRole);
    // startRunning is captured by reference; each dialog passes its own member, which lives as
    // long as the buttons.
    QObject::connect(insert, &QPushButton::clicked, dialog, [dialog, &startRunning] {
        startRunning = false;
        dialog->accept();
    });
    QObject::connect(start, &QPushButton::clicked, dialog, [dialog, &startRunning] {
        startRunning = true;
        dialog->accept();
    });
    // Only Cancel has the reject role; the two accept buttons call accept themselves, so accepted
    // is left unconnected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

qint64 millisecondsOf(const QTime& t)
{
    // Milliseconds since midnight, the unit written into the count fields: 00:01:30 gives 90000.
    return t.msecsSinceStartOfDay();
}

QLabel* previewLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral(
        "font-family: monospace; font-size: 16pt; color: #00C000; background: #101010; padding: 4px;"));
    return label;
}

} // namespace

TFrmCount::TFrmCount(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCount"));
    setWindowTitle(QStringLiteral("Counter"));
    // Items write minutes as m; edit maps a stored 'n' to 'm' before looking a format up.
    format_ = choices("CBFormato", {"hh", "mm", "ss", "mm:ss", "hh:mm", "hh:mm:ss"}, this);
    alignment_ = choices("CBAll", {"Left", "Centre", "Right"}, this);
    tenths_ = new QCheckBox(QStringLiteral("Show 1/10 sec."), this);
    tenths_->setObjectName(QStringLiteral("CHShow"));
    start_ = new QTimeEdit(this);
    start_->setObjectName(QStringLiteral("SEHour"));
    start_->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    stop_ = new QTimeEdit(this);
    stop_->setObjectName(QStringLiteral("SEStop"));
    stop_->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    stopEnabled_ = new QCheckBox(QStringLiteral("Stop"), this);
    stopEnabled_->setObjectName(QStringLiteral("CHStop"));
    shown_ = previewLabel("GLOra", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Format"), format_);
    form->addRow(QStringLiteral("Alignment"), alignment_);
    form->addRow(tenths_);
    form->addRow(QStringLiteral("Start"), start_);
    form->addRow(stopEnabled_, stop_);
    form->addRow(shown_);
    QDialogButtonBox* buttons = insertStartCancel(this, startRunning_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    for (QComboBox* combo : {format_, alignment_})
        connect(combo, &QComboBox::currentIndexChanged, this, &TFrmCount::preview);
    connect(tenths_, &QCheckBox::toggled, this, &TFrmCount::preview);
    connect(start_, &QTimeEdit::timeChanged, this, &TFrmCount::preview);
}

void TFrmCount::preview()
{
    // Spaces become middle dots so the alignment's padding can be seen.
    shown_->setText(FormatCounter(millisecondsOf(start_->time()), format_->currentText(),
                                  alignment_->currentIndex(), tenths_->isChecked())
                        .replace(QLatin1Char(' '), QChar(0x00B7)));
}

bool TFrmCount::edit(TextCell& cell, int kind)
{
    startRunning_ = false;
    // Only an existing counter supplies settings; a lap, radar or plain cell starts from defaults.
    const bool counter = cell.Type == FieldKind::CountUp || cell.Type == FieldKind::CountUpTenths ||
                         cell.Type == FieldKind::CountDown;
    tenths_->setChecked(cell.Type == FieldKind::CountUpTenths);
    // Tenths exist only for counting up, so the box is hidden for a count-down.
    tenths_->setVisible(kind != FieldKind::CountDown);
    const int format =
        format_->findText(QString(cell.CountFormat).replace(QLatin1Char('n'), QLatin1Char('m')));
    // An unknown format, or a cell that is no counter, falls back to the last item, hh:mm:ss.
    format_->setCurrentIndex(counter && format >= 0 ? format : format_->count() - 1);
    alignment_->setCurrentIndex(counter ? qBound(0, cell.CountParam, 2) : 0);
    // Stored values wrap at 86400000 ms because QTime holds less than a day: 90000000 shows as
    // 01:00:00.
    start_->setTime(counter ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell.CountStart % 86400000))
                            : QTime(0, 0));
    stop_->setTime(counter ? QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell.CountStop % 86400000))
                           : QTime(0, 0));
    stopEnabled_->setChecked(counter && cell.StopEnabled);
    preview();
    if (exec() != QDialog::Accepted)
        return false;
    // The kind asked for decides count-down; otherwise the tenths box picks between the two
    // count-up kinds.
    cell.Type = kind == FieldKind::CountDown ? FieldKind::CountDown
                : tenths_->isChecked()       ? FieldKind::CountUpTenths
                                             : FieldKind::CountUp;
    cell.CountFormat = format_->currentText();
    cell.CountParam = alignment_->currentIndex();
    // The running value restarts at the start time on every accepted edit, and the cell's Text
    // shows that start value.
    cell.CountStart = cell.CountValue = millisecondsOf(start_->time());
    cell.CountStop = millisecondsOf(stop_->time());
    cell.StopEnabled = stopEnabled_->isChecked();
    cell.Running = startRunning_;
    cell.Text = FormatCounter(cell.CountValue, cell.CountFormat, cell.CountParam,
                              cell.Type == FieldKind::CountUpTenths);
    return true;
}

TFrmLap::TFrmLap(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmLap"));
    setWindowTitle(QStringLiteral("Lap Counter"));
    start_ = new QSpinBox(this);
    start_->setObjectName(QStringLiteral("SECont"));
    // Start numbers from 0 to 99999999; edit casts the stored start to int to seed it.
    start_->setRange(0, 99999999);
    alignment_ = choices("CBAll", {"Left", "Centre", "Right"}, this);
    shown_ = previewLabel("GLLap", this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Set start number"), start_);
    form->addRow(QStringLiteral("Alignment"), alignment_);
    form->addRow(shown_);
    QDialogButtonBox* buttons = insertStartCancel(this, startRunning_);
    const auto preview = [this] {
        shown_->setText(
            FormatLap(start_->value(), alignment_->currentIndex()).replace(QLatin1Char(' '), QChar(0x00B7)));
    };
    connect(start_, &QSpinBox::valueChanged, this, preview);
    connect(alignment_, &QComboBox::currentIndexChanged, this, preview);
    // Called once here, since edit does not refresh the lap preview itself.
    preview();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TFrmLap::edit(TextCell& cell)
{
    startRunning_ = false;
    const bool lap = cell.Type == FieldKind::Lap;
    // A non-lap cell starts from 0, left-aligned.
    start_->setValue(lap ? static_cast<int>(cell.CountStart) : 0);
    alignment_->setCurrentIndex(lap ? qBound(0, cell.CountParam, 2) : 0);
    if (exec() != QDialog::Accepted)
        return false;
    cell.Type = FieldKind::Lap;
    cell.CountStart = start_->value();
    cell.CountParam = alignment_->currentIndex();
    // Start sets the lap running, Insert leaves it stopped; the text shows the start number in the
    // chosen alignment.
    cell.Running = startRunning_;
    cell.Text = FormatLap(cell.CountStart, cell.CountParam);
    return true;
}

TFrmRadar::TFrmRadar(const ledfont::LedFont& font, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmRadar"));
    setWindowTitle(QStringLiteral("Radar"));
    decimal_ = new QCheckBox(QStringLiteral("Show decimal (1/10)"), this);
    decimal_->setObjectName(QStringLiteral("CHDecimale"));
    // Items run Right then Left, so index 0 is right; edit bounds RadarAll to 0..1.
    alignment_ = choices("CBAll", {"Right", "Left"}, this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("EdtTesto"));
    // At most four characters, as the label says.
    text_->setMaxLength(4);
    unit_ = choices("CBVel", {"Km/h", "Mph", "m/s"}, this);
    shown_ = new widgets::LedMatrixWidget(font, this);
    shown_->setObjectName(QStringLiteral("MLinea"));
    shown_->setShape(8, 1);
    shown_->setMinimumSize(shown_->sizeForPitch(5));
    auto* form = new QFormLayout;
    form->addRow(decimal_);
    form->addRow(QStringLiteral("Alignment"), alignment_);
    form->addRow(QStringLiteral("Text (4 char.)"), text_);
    form->addRow(QStringLiteral("Unit"), unit_);
    form->addRow(QStringLiteral("Preview (ex.: 51.6 Km/h)"), shown_);
    auto* buttons = new QDialogButtonBox(this);
    // Ok is the default button, so Enter accepts; this dialog has no Start and writes no running
    // state.
    addButton(buttons, QStringLiteral("Ok"), "GBOk", QDialogButtonBox::AcceptRole)->setDefault(true);
    addButton(buttons, QStringLiteral("Cancel"), "GBEsc", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(decimal_, &QCheckBox::toggled, this, &TFrmRadar::preview);
    connect(alignment_, &QComboBox::currentIndexChanged, this, &TFrmRadar::preview);
    connect(unit_, &QComboBox::currentIndexChanged, this, &TFrmRadar::preview);
    connect(text_, &QLineEdit::textChanged, this, &TFrmRadar::preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TFrmRadar::preview()
{
    // The same fields, in the same order, that the grid's radar sample passes to
    // FormatRadarPreview.
    shown_->setLines({FormatRadarPreview(
        {decimal_->isChecked(), unit_->currentIndex(), alignment_->currentIndex(), text_->text()})});
}

bool TFrmRadar::edit(TextCell& cell)
{
    const bool radar = cell.Type == FieldKind::Radar;
    decimal_->setChecked(radar && cell.RadarDecimal != 0);
    alignment_->setCurrentIndex(radar ? qBound(0, cell.RadarAll, 1) : 0);
    // Stored unit and alignment are bounded to their lists, so an out-of-range value selects the
    // nearest item.
    unit_->setCurrentIndex(radar ? qBound(0, cell.RadarSpeedUnit, 2) : 0);
    text_->setText(radar ? cell.RadarText : QString());
    preview();
    if (exec() != QDialog::Accepted)
        return false;
    // Only the radar fields and the type are written; cell.Text is left as it was.
    cell.Type = FieldKind::Radar;
    cell.RadarDecimal = decimal_->isChecked() ? 1 : 0;
    cell.RadarAll = alignment_->currentIndex();
    cell.RadarSpeedUnit = unit_->currentIndex();
    cell.RadarText = text_->text();
    return true;
}

} // namespace lumetra::text
