/*
 * Checks what happens at start-up when the program asks for the office's service manager and gets
 * it, is told it cannot be created, or is told the office did not start. Fakes stand in for
 * automation, dialogs and desktop, so each test sets how creation fails, makes one call to the
 * check, then reads its result and what the fakes recorded. The result tells whether the program
 * goes on: false comes only with the missing office, whatever the user answers.
 */
#include "fakes/FakeDesktop.h"
#include "fakes/FakeDialogs.h"
#include "fakes/RecordingAutomation.h"
#include "platform/Failure.h"
#include "shell/ApplicationTitle.h"
#include "shell/OfficeCheck.h"

#include <QTest>

using namespace dravenholt;

class OfficeCheckTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void silentWhenOfficeAnswers();
    void missingOfficeAsks_data();
    void missingOfficeAsks();
    void officeThatDidNotStartIsNoMissingOne();

private:
    RecordingAutomation m_automation;
    FakeDialogs m_dialogs;
    FakeDesktop m_desktop;
    ApplicationTitle m_title;
};

// Qt Test runs this before each test function and each data row, while the fakes live as long as
// the test object. Without the resets, messages and opened addresses of one row would count in the
// next.
void OfficeCheckTest::init()
{
    m_automation.calls.clear();
    m_dialogs.messages.clear();
    m_desktop.openedUrls.clear();
    m_automation.refuseCreate = false;
    // The refusal that stands for a missing office. It is set anew each time because
    // officeThatDidNotStartIsNoMissingOne replaces it.
    m_automation.createRefusal = Failure(FailureCode::CannotCreateObject,
                                         QStringLiteral("ActiveX component can't create object"));
}

void OfficeCheckTest::silentWhenOfficeAnswers()
{
    QVERIFY(OfficeCheck::FindOrOfferDownload(m_automation, m_dialogs, m_desktop, m_title));
    // One request is enough to know the office is there; nothing more is asked of it.
    QCOMPARE(m_automation.calls.size(), 1);
    QCOMPARE(m_automation.calls.first().member, QStringLiteral("com.sun.star.ServiceManager"));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void OfficeCheckTest::missingOfficeAsks_data()
{
    QTest::addColumn<MessageAnswer>("answer");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("No opens nothing") << MessageAnswer::No << QStringList();
    QTest::newRow("Yes opens the download page")
        << MessageAnswer::Yes
        << QStringList{QStringLiteral("https://www.libreoffice.org/download/index.html")};
}

void OfficeCheckTest::missingOfficeAsks()
{
    QFETCH(MessageAnswer, answer);
    QFETCH(QStringList, opened);
    m_automation.refuseCreate = true;
    // Queued before the call, since the box is answered while the check runs.
    m_dialogs.answers.enqueue(answer);
    QVERIFY(!OfficeCheck::FindOrOfferDownload(m_automation, m_dialogs, m_desktop, m_title));
    QCOMPARE(m_desktop.openedUrls, opened);
    QCOMPARE(m_dialogs.messages.size(), 1);
    const auto& box = m_dialogs.messages.first();
    QCOMPARE(box.title, QStringLiteral("Dravenholt"));
    QCOMPARE(box.buttons, MessageButtons::YesNo);
    QCOMPARE(box.icon, MessageIcon::None);
    QCOMPARE(
        box.text,
        QStringLiteral(
            "Error 214878392\r\n\r\nOpenOffice is required to run this software. It is not "
            "installed on "
            "this computer.\r\rWoud you like to open this site now?\r\n\r\n(If you think this "
            "error is a "
            "mistake and you have OpenOffice installed, please email a screenshot of this error "
            "message "
            "and a screenshot of the OpenOffice 'About' window to " DRAVENHOLT_SUPPORT_ADDRESS
            ")"));
}

// An office that is there but too slow to start (a loaded machine) or that ended as it started:
// no offer to download one, no end of the program, but a box that says what happened.
void OfficeCheckTest::officeThatDidNotStartIsNoMissingOne()
{
    m_automation.refuseCreate = true;
    // Creation is refused here too; the failure code alone makes this a different case from the
    // missing office.
    m_automation.createRefusal =
        Failure(FailureCode::OfficeNotStarted,
                QStringLiteral("The office suite did not start: it did not answer in 300 s"));
    QVERIFY(OfficeCheck::FindOrOfferDownload(m_automation, m_dialogs, m_desktop, m_title));
    QVERIFY(m_desktop.openedUrls.isEmpty());
    QCOMPARE(m_dialogs.messages.size(), 1);
    const auto& box = m_dialogs.messages.first();
    QCOMPARE(box.buttons, MessageButtons::Ok);
    QCOMPARE(box.title, QStringLiteral("Dravenholt"));
    // The failure's description comes first, with a full stop added: "in 300 s" becomes "in 300
    // s."
    QCOMPARE(box.text, QStringLiteral(
                           "The office suite did not start: it did not answer in 300 s.\r\n\r\nThe "
                           "office is installed, but it could not be started now. Dravenholt "
                           "starts it again when you print."));
}

QTEST_GUILESS_MAIN(OfficeCheckTest)
#include "test_office_check.moc"
