#pragma once

#include "devicefwd.h"
#include "systemsearch.h"
#include "versioncheck.h"

namespace lumetra::maintenance {

// The simple identification of the Update System page: a system search under one guarded
// operation, then every version found compared with the firmware files; the operator is told which
// kinds of unit are out of date. Nothing is updated.
class SimpleIdentification {
public:
    SimpleIdentification(device::OperationGuard& guard, device::Prompter& prompter,
                         SearchView* view = nullptr)
        : guard_(guard), prompter_(prompter), view_(view), search_(view)
    {
    }

    void setIdTimeOut(int ms) { search_.setIdTimeOut(ms); }

    // `files`: the version of the newest firmware file of each kind. False when another operation
    // ran or the link did not open (the user was told why).
    bool IdentificaSimpleExecute(const FileVersions& files);

    const SystemSearch& search() const { return search_; }
    // The verdict of the last run.
    KindFlags upToDate() const { return upToDate_; }

private:
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    SearchView* view_;
    SystemSearch search_;
    KindFlags upToDate_;
};

} // namespace lumetra::maintenance
