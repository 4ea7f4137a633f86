/*
 * A dialog that picks a spreadsheet and how its columns and rows are read, and previews the names
 * list that results. Every control is wired to BuildNamesList, which reads the current choices
 * back through settings(). It rereads the sheet only when its path or modification time has
 * changed, or when the last read failed. It then rebuilds a copy against the LED font and shows it
 * through showBuild. setSettings fills the controls with filling_ raised, so their change signals
 * rebuild nothing until it rebuilds once at the end. Save and Load copy settings() into kept_
 * before accepting, and Load also sets loaded_.
 */
#include "tfrmfile.h"

#include "namescheck.h"
#include "prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumetra::timing {

namespace {

// Items are separated by ";;" in the form the prompter's open dialog takes; the first item lists
// both accepted types at once.
const QString SheetFilter = QStringLiteral("Spreadsheets (*.xls *.csv);;File xls (*.xls);;File csv (*.csv)");
// The warnings shown at most; the rest are counted.
constexpr int ShownWarnings = 12;

// Without the "-" item, index c is column c; with it, index 0 is "-" and column c sits at index c
// + 1, an offset that setSettings and settings() undo for the number column only.
QComboBox* Letters(bool withNone, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    if (withNone)
        box->addItem(QStringLiteral("-"));
    for (int c = 0; c < NamesSettings::ColumnCount; ++c)
        box->addItem(NamesSettings::columnLetter(c));
    return box;
}

// setValue in setSettings clamps a stored row outside 1 to MaxRow into this range.
QSpinBox* Rows(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(1, NamesSettings::MaxRow);
    return box;
}

// Each warning group in showBuild is cut separately, so each can show up to ShownWarnings lines.
QString listed(const QStringList& lines)
{
    return firstLines(lines, ShownWarnings).join(u'\n');
}

} // namespace

TFrmFile::TFrmFile(device::Prompter& prompter, const ledfont::LedFont& font, QWidget* parent)
    : QDialog(parent), prompter_(prompter), font_(font)
{
    setObjectName(QStringLiteral("TFrmFile"));
    setWindowTitle(QStringLiteral("File setup"));

    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("EdtXls"));
    file_->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("GBBrowse"));
    browse->setToolTip(QStringLiteral("Choose the spreadsheet"));
    // With auto-default off, Enter in the path field reaches Save, the default button, and not the
    // browse button.
    browse->setAutoDefault(false);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);

    number_ = Letters(true, this);
    number_->setObjectName(QStringLiteral("CBNumero"));
    name_ = Letters(false, this);
    name_->setObjectName(QStringLiteral("CBNome"));
    lastName_ = Letters(false, this);
    lastName_->setObjectName(QStringLiteral("CBCognome"));
    from_ = Rows(this);
    from_->setObjectName(QStringLiteral("CSFrom"));
    to_ = Rows(this);
    to_->setObjectName(QStringLiteral("CSTo"));
    auto* rows = new QHBoxLayout;
    rows->addWidget(new QLabel(QStringLiteral("from"), this));
    rows->addWidget(from_);
    rows->addWidget(new QLabel(QStringLiteral("to"), this));
    rows->addWidget(to_);
    rows->addStretch(1);
    nameFirst_ = new QCheckBox(QStringLiteral("Write name before the last name"), this);
    nameFirst_->setObjectName(QStringLiteral("CHPrima"));
    alignment_ = new QComboBox(this);
    alignment_->setObjectName(QStringLiteral("CBAll"));
    alignment_->addItems({QStringLiteral("Align text to left"), QStringLiteral("Centre text "),
                          QStringLiteral("Align text to right")});

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Spreadsheet"), fileRow);
    form->addRow(QStringLiteral("Number column"), number_);
    form->addRow(QStringLiteral("Name column"), name_);
    form->addRow(QStringLiteral("Last name column"), lastName_);
    form->addRow(QStringLiteral("Rows (without a number column)"), rows);
    form->addRow(QString(), nameFirst_);
    form->addRow(QStringLiteral("Alignment"), alignment_);

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("SGFile"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("N."), QStringLiteral("Text on the display")});
    grid_->verticalHeader()->setVisible(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 48);
    // The text keeps its spaces: the alignment shows as it will on the display.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    grid_->setFont(fixed);
    grid_->verticalHeader()->setDefaultSectionSize(QFontMetrics(fixed).height() + 6);
    grid_->setMinimumSize(300, 260);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("GLSummary"));
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("GLWarnings"));
    warnings_->setWordWrap(true);
    warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("GBOk"));
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("GBAnnulla"));
    cancel->setAutoDefault(false);
    auto* load = new QPushButton(QStringLiteral("Load"), this);
    load->setObjectName(QStringLiteral("GBLoad"));
    load->setToolTip(QStringLiteral("Send these names to the graphic display"));
    load->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(summary_);
    left->addWidget(warnings_, 1, Qt::AlignTop);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(grid_, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(buttons);

    connect(browse, &QPushButton::clicked, this, &TFrmFile::browse);
    // A typed path is read only when editing ends (Enter or focus leaving), not on each keystroke.
    connect(file_, &QLineEdit::editingFinished, this, &TFrmFile::BuildNamesList);
    for (QComboBox* box : {number_, name_, lastName_, alignment_})
        connect(box, &QComboBox::currentIndexChanged, this, &TFrmFile::BuildNamesList);
    for (QSpinBox* box : {from_, to_})
        connect(box, &QSpinBox::valueChanged, this, &TFrmFile::BuildNamesList);
    connect(nameFirst_, &QCheckBox::toggled, this, &TFrmFile::BuildNamesList);
    connect(save, &QPushButton::clicked, this, &TFrmFile::GBOkClick);
    connect(cancel, &QPushButton::clicked, this, &TFrmFile::GBAnnullaClick);
    connect(load, &QPushButton::clicked, this, &TFrmFile::GBLoadClick);
    // Fills the controls and the preview once with the default settings; until then they hold only
    // their construction values.
    setSettings(NamesSettings{});
}

void TFrmFile::setSettings(const NamesSettings& s)
{
    kept_ = s;
    // Reset so that loaded() tells only how the next opening of the dialog was closed.
    loaded_ = false;
    // Each setter below emits a signal connected to BuildNamesList; without this flag the list
    // would be rebuilt up to eight times from half-set controls.
    filling_ = true;
    file_->setText(s.sheetFile);
    // NoColumn selects "-" at index 0; column 2 selects index 3.
    number_->setCurrentIndex(s.numberColumn == NamesSettings::NoColumn ? 0 : s.numberColumn + 1);
    // A negative column falls back to the first letter, since these two boxes have no "-" item.
    name_->setCurrentIndex(qMax(0, s.nameColumn));
    lastName_->setCurrentIndex(qMax(0, s.lastNameColumn));
    from_->setValue(s.fromRow);
    to_->setValue(s.toRow);
    nameFirst_->setChecked(s.nameFirst);
    alignment_->setCurrentIndex(s.alignment);
    filling_ = false;
    BuildNamesList();
}

NamesSettings TFrmFile::settings() const
{
    NamesSettings s;
    s.sheetFile = file_->text().trimmed();
    // Index 0, the "-" item, gives -1; index 3 gives column 2, undoing the + 1 of setSettings.
    s.numberColumn = number_->currentIndex() - 1;
    s.nameColumn = name_->currentIndex();
    s.lastNameColumn = lastName_->currentIndex();
    s.fromRow = from_->value();
    s.toRow = to_->value();
    s.nameFirst = nameFirst_->isChecked();
    // The alignment items are listed in the enum's order: setSettings uses the value as the index,
    // and this casts the index back.
    s.alignment = static_cast<NamesSettings::Alignment>(alignment_->currentIndex());
    return s;
}

void TFrmFile::BuildNamesList()
{
    if (filling_)
        return;
    const NamesSettings s = settings();
    // Rows from/to count only while the rows are numbered in order.
    from_->setEnabled(s.numberColumn == NamesSettings::NoColumn);
    to_->setEnabled(s.numberColumn == NamesSettings::NoColumn);
    const QDateTime modified = QFileInfo(s.sheetFile).lastModified();
    // The file is reread when the path differs, when the file changed on disk, or when the last
    // read failed, so a failing file is retried on every change. A change of columns or rows on an
    // unchanged file reuses the cached read.
    if (s.sheetFile != sheetPath_ || modified != sheetTime_ || !sheetRead_.read) {
        sheetPath_ = s.sheetFile;
        sheetTime_ = modified;
        sheetRead_ = NamesBuild::readSheet(s.sheetFile);
    }
    // rebuild works on this copy, so sheetRead_ keeps the raw read for the next rebuild.
    build_ = sheetRead_;
    build_.rebuild(s, font_);
    showBuild();
}

void TFrmFile::showBuild()
{
    // Shrinking the row count drops the rows of a longer previous list; every remaining row is
    // then replaced.
    grid_->setRowCount(static_cast<int>(build_.entries.size()));
    for (int r = 0; r < build_.entries.size(); ++r) {
        const NameEntry& entry = build_.entries[r];
        grid_->setItem(r, 0, new QTableWidgetItem(QString::number(entry.number)));
        // The brackets show where leading and trailing spaces end, so the alignment padding stays
        // visible.
        grid_->setItem(r, 1, new QTableWidgetItem(u'[' + entry.text + u']'));
    }
    // There are three cases: no path gives a prompt, a failed read gives its reason, and otherwise
    // the entry count and the byte size of the image are shown.
    if (settings().sheetFile.isEmpty())
        summary_->setText(QStringLiteral("Choose the spreadsheet of the competitors."));
    else if (!build_.read)
        summary_->setText(build_.error);
    else
        summary_->setText(
            QStringLiteral("%1 competitors, %2 bytes").arg(build_.entries.size()).arg(build_.image.size()));
    // Empty groups are left out, so the label is blank when nothing was skipped or refused.
    QStringList warnings;
    if (!build_.unshowable.isEmpty())
        warnings.append(QStringLiteral("The display cannot show these characters:\n") +
                        listed(build_.unshowable));
    if (!build_.notices.isEmpty())
        warnings.append(listed(build_.notices));
    if (!build_.skipped.isEmpty())
        warnings.append(QStringLiteral("Skipped:\n") + listed(build_.skipped));
    warnings_->setText(warnings.join(QStringLiteral("\n\n")));
}

void TFrmFile::browse()
{
    const QString path = prompter_.openFileName(QFileInfo(file_->text()).absolutePath(), SheetFilter);
    // An empty path means the open dialog was cancelled, and the current file stays.
    if (path.isEmpty())
        return;
    file_->setText(path);
    // setText emits no editingFinished, so the list is rebuilt here directly.
    BuildNamesList();
}

void TFrmFile::keep()
{
    kept_ = settings();
}

void TFrmFile::GBOkClick()
{
    keep();
    accept();
}

void TFrmFile::GBAnnullaClick()
{
    reject();
}

void TFrmFile::GBLoadClick()
{
    const NamesSettings s = settings();
    // isFile is false for a missing path and for a folder, so both get the message and the dialog
    // stays open.
    if (s.sheetFile.isEmpty() || !QFileInfo(s.sheetFile).isFile()) {
        prompter_.message(QStringLiteral("Select file to send"));
        return;
    }
    // The settings are kept and loaded_ is set before accept(), so a caller that reads loaded()
    // and keptSettings() after the dialog closes sees both.
    keep();
    loaded_ = true;
    accept();
}

} // namespace lumetra::timing
