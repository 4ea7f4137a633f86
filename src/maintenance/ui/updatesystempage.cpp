#include "updatesystempage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra::maintenance {

UpdateSystemPage::UpdateSystemPage(device::OperationGuard& guard, config::Prompter& prompter, QWidget* parent)
    : WindowPage(parent), identification_(guard, prompter, this),
      identify_(new QPushButton(QStringLiteral("Identify"), this)), report_(new QPlainTextEdit(this)), unitText_(new QLabel(this)),
      displayText_(new QLabel(this)), unitProgress_(new QProgressBar(this)), displayProgress_(new QProgressBar(this)),
      indicator_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("TSCheck"));
    identify_->setObjectName(QStringLiteral("GBIdentificaFacile"));
    identify_->setToolTip(QStringLiteral("Search the units and compare their firmware with the files"));
    connect(identify_, &QPushButton::clicked, this, &UpdateSystemPage::IdentificaSimpleExecute);
    report_->setObjectName(QStringLiteral("MSistema"));
    report_->setReadOnly(true);
    report_->setMaximumBlockCount(3);
    report_->setFixedHeight(report_->fontMetrics().lineSpacing() * 3 + 16);
    unitText_->setObjectName(QStringLiteral("GLUnita"));
    displayText_->setObjectName(QStringLiteral("GLDisplay"));
    unitProgress_->setObjectName(QStringLiteral("PBUnita"));
    displayProgress_->setObjectName(QStringLiteral("PBUnita1"));
    // Runs while the search does, without a measure of its own.
    indicator_->setObjectName(QStringLiteral("CPControlla"));
    indicator_->setRange(0, 0);
    indicator_->setMaximumWidth(120);

    auto* search = new QGroupBox(QStringLiteral("System"), this);
    auto* grid = new QGridLayout(search);
    grid->addWidget(unitText_, 0, 0);
    grid->addWidget(unitProgress_, 0, 1);
    grid->addWidget(displayText_, 1, 0);
    grid->addWidget(displayProgress_, 1, 1);
    grid->addWidget(report_, 2, 0, 1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(identify_);
    top->addWidget(indicator_);
    top->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(search);
    column->addStretch(1);
    setSearching(false);
}

QString UpdateSystemPage::Report() const
{
    return report_->toPlainText();
}

void UpdateSystemPage::reveal()
{
    revealed_ = true;
    emit showRequested();
}

void UpdateSystemPage::IdentificaSimpleExecute()
{
    identification_.IdentificaSimpleExecute(firmwareVersions());
}

void UpdateSystemPage::setUnitText(const QString& text)
{
    unitText_->setText(text);
}

void UpdateSystemPage::setUnitProgress(int percent)
{
    unitProgress_->setValue(percent);
}

void UpdateSystemPage::setDisplayText(const QString& text)
{
    displayText_->setText(text);
}

void UpdateSystemPage::setDisplayProgress(int percent)
{
    displayProgress_->setValue(percent);
}

void UpdateSystemPage::setReport(const QStringList& lines)
{
    report_->setPlainText(lines.join(QLatin1Char('\n')));
}

void UpdateSystemPage::setSearching(bool searching)
{
    for (QWidget* shown : std::initializer_list<QWidget*>{indicator_, unitText_, displayText_, unitProgress_, displayProgress_})
        shown->setVisible(searching);
}

void UpdateSystemPage::applyDeviceState(const widgets::PageState& state)
{
    identify_->setEnabled(!state.busy);
}

} // namespace lumetra::maintenance
