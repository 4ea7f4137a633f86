/*
 * Builds the memory page from two groups: the send grid with its button, and the bank grid with
 * its read, erase and timing-sample buttons. Each button, menu action and Play click goes to a
 * handler that runs one exchange with the sign through a short-lived worker given the shared guard
 * and prompter. Results come back into the bank grid: a run or stop moves the playing mark, an
 * erase clears a bank, and sends and erasures that may have changed the banks read the list again.
 * tick keeps the list in step with the link, reading it once each time the sign comes online and
 * clearing it when the sign goes away, with state_.ProgramListRead recording which.
 */
#include "memorypage.h"

#include "bankeraser.h"
#include "bankgrid.h"
#include "banklistreader.h"
#include "newaction.h"
#include "operationguard.h"
#include "programpaths.h"
#include "programrunner.h"
#include "programsender.h"
#include "programsendgrid.h"
#include "quietupdate.h"
#include "systemlayout.h"
#include "tgrafici.h"
#include "timingsamplesender.h"
#include "waitcursor.h"
#include "windowstate.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::programs {

MemoryPage::MemoryPage(const config::SystemLayout& layout, device::WindowState& state,
                       device::OperationGuard& guard, device::Prompter& prompter, graphics::TGrafici& grafici,
                       ProgramPaths& programs, QWidget* parent)
    : WindowPage(parent), layout_(layout), state_(state), guard_(guard), prompter_(prompter),
      grafici_(grafici), sendGrid_(new ProgramSendGrid(this)), banks_(new BankGrid(this)),
      sending_(new QLabel(this)), reading_(new QLabel(this)), erasing_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSMemoria"));
    sending_->setObjectName(QStringLiteral("GLSendProgram"));
    reading_->setObjectName(QStringLiteral("GLLettura"));
    reading_->setWordWrap(true);
    erasing_->setObjectName(QStringLiteral("GLCanc"));

    // Each action is kept in actions_, which feeds both the online-only set in idle_ and the
    // page's Memory menu.
    const auto action = [this](const QString& text, const char* name, auto slot) {
        QAction* made = widgets::newAction(this, text, name);
        connect(made, &QAction::triggered, this, slot);
        actions_.append(made);
        return made;
    };
    QAction* read =
        action(QStringLiteral("Read program list"), "LeggiListaProg", [this] { LeggiListaProgExecute(); });
    QAction* run = action(QStringLiteral("Run"), "Run", [this] { RunExecute(); });
    action(QStringLiteral("Run/Stop"), "RunStop", [this] { RunStopExecute(); });
    QAction* stop = action(QStringLiteral("Stop"), "GBStopProg", [this] { GBStopProgClick(); });
    QAction* erase = action(QStringLiteral("Erase program"), "CancProg", [this] { CancProgExecute(); });
    QAction* eraseAll =
        action(QStringLiteral("Erase all programs"), "CancAllProg", [this] { CancAllProgExecute(); });
    action(QStringLiteral("Erase all banks"), "CancAllBanks", [this] { CancAllBanksExecute(); });
    // The grid's right-click menu holds five of the seven actions; Run/Stop and Erase all banks
    // are reached through the Memory menu, and their work also through the Play cell and the
    // buttons.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PMProgRead"));
    popup_->addActions({read});
    popup_->addSeparator();
    popup_->addActions({run, stop});
    popup_->addSeparator();
    popup_->addActions({erase, eraseAll});

    auto* row = new QHBoxLayout(this);
    row->addWidget(buildSendGroup(), 2);
    row->addWidget(buildBankGroup(), 3);

    // The send grid's program names follow the folder's listing whenever it is redone, and are
    // filled once here from the listing already made.
    connect(&programs, &ProgramPaths::listed, this,
            [this, &programs] { sendGrid_->setPrograms(programs.names()); });
    sendGrid_->setPrograms(programs.names());
    // Every control here talks to the sign, needing it online, or chooses what goes to it.
    for (QAction* made : std::as_const(actions_))
        idle_.addOnline({made});
    idle_.addOnline({send_, read_, erase_, eraseAll_, timingSample_});
    // The two grids are registered without the online condition that the buttons and actions
    // carry.
    idle_.add({sendGrid_, banks_});
}

QWidget* MemoryPage::buildSendGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Send programs to the graphic display"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(sendGrid_, 1);
    send_ = new QPushButton(QStringLiteral("Send programs"), group);
    send_->setObjectName(QStringLiteral("GBInviaPrg"));
    send_->setToolTip(QStringLiteral("Send the ticked programs into their banks"));
    connect(send_, &QPushButton::clicked, this, &MemoryPage::GBInviaPrgClick);
    column->addWidget(send_);
    column->addWidget(sending_);
    return group;
}

QWidget* MemoryPage::buildBankGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Programs in the graphic display"), this);
    auto* column = new QVBoxLayout(group);
    column->addWidget(banks_, 1);
    banks_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(banks_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(banks_->viewport()->mapToGlobal(at)); });
    connect(banks_, &BankGrid::playClicked, this, [this](int bank) {
        // Started and stopped only where the display's layout is known to match, and not in the
        // middle of another exchange.
        if (!online_ || guard_.Busy())
            return;
        // Makes the clicked bank the current one, because RunStopExecute acts on the current row.
        banks_->setCurrentCell(bank - 1, BankGrid::PlayColumn);
        RunStopExecute();
    });
    column->addWidget(reading_);
    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, const char* name, const QString& hint, auto slot) {
        auto* made = new QPushButton(text, group);
        made->setObjectName(QString::fromLatin1(name));
        made->setToolTip(hint);
        connect(made, &QPushButton::clicked, this, slot);
        buttons->addWidget(made);
        return made;
    };
    read_ = button(QStringLiteral("Read"), "GBLeggi", QStringLiteral("Read program list"),
                   [this] { LeggiListaProgExecute(); });
    erase_ = button(QStringLiteral("Erase"), "GBCancProg", QStringLiteral("Erase selected program"),
                    [this] { CancProgExecute(); });
    timingSample_ =
        button(QStringLiteral("Concorrente"), "GBConcorrente",
               QStringLiteral("Send the timing device's sample result"), [this] { GBConcorrenteClick(); });
    eraseAll_ = button(QStringLiteral("Erase all banks"), "GBEraseAll", QStringLiteral("Erase all banks"),
                       [this] { CancAllBanksExecute(); });
    buttons->addWidget(erasing_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return group;
}

QString MemoryPage::imagesFolder() const
{
    grafici_.setGeometry(layout_);
    return grafici_.ImagesFolder();
}

namespace {

// The reading label's word for banks that did not answer the list's request.
QString unansweredText(const QList<int>& banks)
{
    // An empty list gives empty text, which clears the label after a full read. Example: banks {2,
    // 5} give "Banks 2, 5 did not answer: their lines show what was read before."
    if (banks.isEmpty())
        return {};
    // When every bank failed, one sentence covers the whole list instead of numbering all sixteen.
    if (banks.size() == BankListReader::Banks)
        return QStringLiteral("The program list could not be read: the display did not answer. The list "
                              "shows what was read before.");
    QStringList numbers;
    for (int bank : banks)
        numbers.append(QString::number(bank));
    return QStringLiteral("%1 %2 did not answer: %3 what was read before.")
        .arg(banks.size() == 1 ? QStringLiteral("Bank") : QStringLiteral("Banks"),
             numbers.join(QStringLiteral(", ")),
             banks.size() == 1 ? QStringLiteral("its line shows") : QStringLiteral("their lines show"));
}

} // namespace

QString MemoryPage::sendingCaption() const
{
    return sending_->text();
}

QString MemoryPage::eraseCaption() const
{
    return erasing_->text();
}

void MemoryPage::LeggiListaProgExecute()
{
    const widgets::WaitCursor hourglass;
    sending_->setText(QStringLiteral("Reading ..."));
    reading_->setText(QStringLiteral("Reading name programs ..."));
    BankListReader reader(guard_, prompter_);
    // The banks that answered show what they said; a bank that did not keeps what was shown, and
    // the label says which. A list that could not be asked for leaves the grid as it was.
    const bool read = reader.Read(layout_.ColumnCount, layout_.RowCount);
    if (read || reader.failure() == BankListReader::Failure::Reply)
        banks_->showBanks(reader.mergedInto(banks_->banks()));
    // The label is rewritten after every attempt, so a read in which every bank answers clears an
    // earlier warning.
    reading_->setText(unansweredText(reader.unanswered()));
    sending_->clear();
}

void MemoryPage::RunExecute()
{
    const int bank = banks_->currentBank();
    // With no current row there is no bank to run, so nothing is shown or sent.
    if (bank == 0)
        return;
    const widgets::WaitCursor hourglass;
    sending_->setText(QStringLiteral("Run ..."));
    ProgramRunner runner(guard_, prompter_);
    if (runner.Run(bank, brightness()))
        banks_->setPlaying(bank, true);
    sending_->clear();
}

void MemoryPage::GBStopProgClick()
{
    const widgets::WaitCursor hourglass;
    ProgramRunner runner(guard_, prompter_);
    if (runner.Stop(brightness()))
        banks_->setPlaying(0, false);
}

void MemoryPage::RunStopExecute()
{
    const int bank = banks_->currentBank();
    if (bank == 0)
        return;
    // Running one bank, or stopping, leaves no other bank marked as playing.
    const bool wasPlaying = banks_->playing(bank);
    // Decided from the grid's own mark, since the sign is never asked what it is playing.
    if (wasPlaying)
        GBStopProgClick();
    else
        RunExecute();
}

void MemoryPage::CancProgExecute()
{
    const int bank = banks_->currentBank();
    if (bank == 0)
        return;
    const widgets::WaitCursor hourglass;
    sending_->setText(QStringLiteral("Cancel ..."));
    BankEraser eraser(guard_, prompter_);
    // The bank's cells and playing mark are cleared only when the erasure succeeded.
    if (eraser.eraseBank(bank))
        banks_->clearBank(bank);
    sending_->clear();
}

void MemoryPage::CancAllProgExecute()
{
    const widgets::WaitCursor hourglass;
    sending_->setText(QStringLiteral("Cancel ..."));
    BankEraser eraser(guard_, prompter_);
    // The callback moves the current cell onto each bank as it is erased, so the bold row follows
    // the progress.
    eraser.eraseAllPrograms([this](int bank) { banks_->setCurrentCell(bank - 1, BankGrid::BankColumn); });
    sending_->clear();
    // The list is read again unless the link never opened or another operation was running, so
    // after a refused erasure it shows what remains.
    if (eraser.failure() != BankEraser::Failure::Busy && eraser.failure() != BankEraser::Failure::Link)
        LeggiListaProgExecute();
}

void MemoryPage::CancAllBanksExecute()
{
    const widgets::WaitCursor hourglass;
    erasing_->setText(QStringLiteral("Erase ..."));
    BankEraser eraser(guard_, prompter_);
    const bool erased = eraser.eraseAllBanks([this](int bank) {
        erasing_->setText(QStringLiteral("Erase bank %1/%2  ...").arg(bank).arg(BankEraser::AllBanks));
    });
    // Busy and Link mean nothing was erased, so the label is cleared and the test state is kept; a
    // Reply failure falls through and counts as a failed erasure below.
    switch (eraser.failure()) {
    case BankEraser::Failure::Busy:
    case BankEraser::Failure::Link:
        erasing_->clear();
        return;
    case BankEraser::Failure::None:
    case BankEraser::Failure::Reply:
        break;
    }
    if (erased) {
        erasing_->setText(QStringLiteral("Ok"));
    } else {
        // A failed erasure of all banks marks the test run as not passed.
        state_.TestAllPassed = false;
        erasing_->setText(QStringLiteral("Error!"));
    }
}

void MemoryPage::GBInviaPrgClick()
{
    const widgets::WaitCursor hourglass;
    sending_->setText(QStringLiteral("Sending ..."));
    // imagesFolder() sets the layout on the graphics object before reading its folder; the
    // sender's callback names each file in the label as it goes.
    ProgramSender sender(guard_, prompter_, imagesFolder(), layout_);
    sender.sending = [this](const QString& file) { sending_->setText(file + QStringLiteral(" ...")); };
    sender.sendPrograms(sendGrid_->rows());
    sending_->clear();
    // The list shows what was stored; when nothing was, it has not changed (and a sign that went
    // away would only be said to be away a second time).
    if (!sender.sentBanks().isEmpty())
        LeggiListaProgExecute();
}

void MemoryPage::GBConcorrenteClick()
{
    TimingSampleSender sender(guard_, prompter_);
    // Its result is not used, because the sender reports its own refusals through the prompter.
    sender.Send();
    sending_->clear();
}

void MemoryPage::entered()
{
    // The grid is drawn at once on entry, without waiting for the next tick, using the online
    // state that tick last stored.
    banks_->RefreshMemoryGrid(online_);
    sendGrid_->refreshBanks();
}

void MemoryPage::tick(const widgets::PageState& state)
{
    // Stored before the visibility check, so Play clicks and entered() use the latest state even
    // while the page is hidden.
    online_ = state.online;
    // The grids are drawn only while they can be seen: ten times a second on a hidden page is
    // idle work.
    if (!state.current)
        return;
    banks_->RefreshMemoryGrid(state.online);
    sendGrid_->refreshBanks();
    if (!state.online) {
        // Going offline empties the list and clears the flag, so the list is read again when the
        // sign comes back.
        if (state_.ProgramListRead) {
            state_.ProgramListRead = false;
            banks_->clearBanks();
        }
    } else if (!state.busy && !state_.ProgramListRead) {
        // The flag is set before the read, so a read that fails is not retried on every tick; it
        // waits until the sign goes offline or signChanged clears the flag.
        state_.ProgramListRead = true;
        LeggiListaProgExecute();
    }
}

void MemoryPage::signChanged()
{
    // Clearing the flag makes the next tick that is current, online and idle read the new sign's
    // list.
    banks_->clearBanks();
    reading_->clear();
    state_.ProgramListRead = false;
}

void MemoryPage::applyDeviceState(const widgets::PageState& state)
{
    online_ = state.online;
    idle_.apply(state);
    // Erasing every bank is offered only in factory mode; otherwise the button and its label are
    // hidden.
    eraseAll_->setVisible(state.factoryMode);
    erasing_->setVisible(state.factoryMode);
}

QList<widgets::PageMenu> MemoryPage::menus()
{
    // All seven actions, including the two that are not in the popup menu.
    return {{QStringLiteral("Memory"), actions_}};
}

} // namespace lumetra::programs
