#pragma once

#include <QObject>
#include <QTest>

#include <memory>

#include "home_folder.h"
#include "modal_answers.h"
#include "support/temp_dir.h"

// A window test whose every case starts with a fresh folder, which is also the user's home, and
// nothing expected of the modal windows, and ends having seen every modal window it expected
// come, and no other.
class WindowTestCase : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<busdesk::support::TempDir>();
        makeHome(dir_->path());
        modals_ = std::make_unique<ModalAnswers>();
    }

    void cleanup() {
        QCOMPARE(modals_->unexpected, QStringList());
        QCOMPARE(modals_->unanswered(), std::size_t{0});
        modals_.reset();
        dir_.reset();
    }

  protected:
    std::unique_ptr<busdesk::support::TempDir> dir_;
    std::unique_ptr<ModalAnswers> modals_;
};
