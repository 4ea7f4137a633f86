/*
 * A modal dialog that offers three numbering modes as radio buttons and turns the checked one into
 * a SystemLayout mode value. LineConfPage calls choose() and passes any result that is not -1 to
 * AutoNumberLines().
 */
#include "tfrmcrealinee.h"

#include "systemlayout.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumetra::config {

TFrmCreaLinee::TFrmCreaLinee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmCreaLinee"));
    setWindowTitle(QStringLiteral("Automatic creation of lines"));
    auto* group = new QGroupBox(QStringLiteral("Select creation modality"), this);
    leftToRight_ = new QRadioButton(QStringLiteral("Left to right"), group);
    leftToRight_->setObjectName(QStringLiteral("RBLeftToRight"));
    topToBottom_ = new QRadioButton(QStringLiteral("Top to Bottom"), group);
    topToBottom_->setObjectName(QStringLiteral("RBTopToBottom"));
    clear_ = new QRadioButton(QStringLiteral("Clear"), group);
    clear_->setObjectName(QStringLiteral("RBClear"));
    // Left to right starts checked. The three buttons share the group box as their parent, so Qt
    // makes them exclusive of each other.
    leftToRight_->setChecked(true);
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(leftToRight_);
    choices->addWidget(topToBottom_);
    choices->addWidget(clear_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Runs the dialog modally and returns -1 for Cancel or close. Otherwise it returns the mode of the
// checked button, with Left to right also the result when neither of the other two is checked.
int TFrmCreaLinee::choose()
{
    if (exec() != QDialog::Accepted)
        return -1;
    if (topToBottom_->isChecked())
        return SystemLayout::TopToBottom;
    if (clear_->isChecked())
        return SystemLayout::Clear;
    return SystemLayout::LeftToRight;
}

} // namespace lumetra::config
