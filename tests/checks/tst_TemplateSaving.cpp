/*
 * Saves check layouts through CheckEditor and TemplateStore into a fresh database, and looks at
 * the stored rows with plain SQL. AddNew or EditRecord decides whether the next cmdSave_Click adds
 * a layout or changes one, and the name rules differ between the two. Messages are answered by
 * ScriptedPrompts, which has to be told of them before the save; the name dialog is a callback
 * handed to cmdSave_Click. A save that fails must leave both tables as they were and the editor
 * able to save again.
 */
#include <QtTest>

#include "checks/CheckEditor.h"
#include "checks/TemplateStore.h"
#include "core/CheckData.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "pages/FixedTextMeasurer.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"

#include <memory>

namespace {

// The same text refuses a name of another stored layout and the name of the built-in one, for new
// and stored layouts alike.
const QString Taken =
    QStringLiteral("The Template with the same name already Exists!\r\nPlease Enter some other name for this template");

} // namespace

// Saving a check layout: the name rules of a new and of a stored layout, and
// the Template row with its fifteen TemplateFields rows landing together.
class tst_TemplateSaving : public QObject {
    Q_OBJECT

    std::unique_ptr<StartingDatabase> m_fx;
    FixedTextMeasurer m_measurer;

    Database& db() { return m_fx->db(); }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }
    qint64 templates() { return count(QStringLiteral("SELECT COUNT(*) FROM Template")); }
    qint64 fields() { return count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields")); }

    // A stored layout of the built-in positions, moved 15 twips right.
    qint64 storeLayout(const QString& name)
    {
        // This goes straight to the store, past the editor's save with its name checks and
        // messages. The shift by 15 twips makes the stored positions differ from the built-in
        // ones, so a reload can be told from a fresh layout.
        CheckEditor editor(m_measurer);
        editor.AddNew();
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                editor.layout().label(copy, element).Left += 15;
        return TemplateStore::insertLayout(db(), name, editor.layout());
    }

private slots:
    // Qt Test calls init and cleanup around each test function and each of its data rows, so no
    // row sees layouts stored by another.
    void init() { m_fx = std::make_unique<StartingDatabase>(); }
    void cleanup() { m_fx.reset(); }

    void newLayoutWritesFifteenRowsVerbatim()
    {
        ScriptedPrompts prompts;
        CheckEditor editor(m_measurer);
        editor.AddNew();
        editor.layout().label(2, 2).Caption = QStringLiteral("Pay O'Brien");
        editor.layout().label(3, 5).Caption = QStringLiteral("   ");
        // Blanks around the name are trimmed when it comes from the box. The apostrophe has to
        // reach the table unchanged, as does the one in the caption above.
        editor.txtTemplate = QStringLiteral("  O'Brien's layout ");
        // The callback for the name dialog is empty because the box already holds a free name.
        QVERIFY(editor.cmdSave_Click({}));

        const qint64 id = editor.TemplateID();
        QVERIFY(id > 0);
        // Once stored, the same editor treats the layout as an existing one, so a further save
        // changes it instead of adding another.
        QCOMPARE(editor.EditMode(), int(CheckEditor::StoredLayout));
        QCOMPARE(db().scalar(QStringLiteral("SELECT [Name] FROM Template WHERE ID = ?"), {id}).toString(),
                 QStringLiteral("O'Brien's layout"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {id}), 15);
        QList<int> items;
        for (Recordset rs = db().query(QStringLiteral("SELECT ItemID FROM TemplateFields WHERE TemplateID = ? ORDER BY ItemID"), {id});
             !rs.eof(); rs.next())
            items << int(rs.integer(0));
        // An ItemID is ten times the copy plus the element plus one: element 1 of copy 1 is 12,
        // and element 5 of copy 3 is 36.
        QCOMPARE(items, (QList<int>{12, 13, 14, 15, 16, 22, 23, 24, 25, 26, 32, 33, 34, 35, 36}));
        // Row 23 is copy 2, element 2, the payee of the first stub, whose caption was changed
        // above.
        Recordset rs = db().query(QStringLiteral("SELECT ItemText, [Left], [Top], [Height], [Width] FROM TemplateFields "
                                                 "WHERE TemplateID = ? AND ItemID = 23"), {id});
        QCOMPARE(rs.text(0), QStringLiteral("Pay O'Brien"));
        QCOMPARE(rs.real(1), 900.0);
        QCOMPARE(rs.real(2), 4120.0);
        QCOMPARE(rs.real(3), 205.0);
        QCOMPARE(rs.real(4), 5085.0);
        // A caption of three blanks is stored as a single blank.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ItemText FROM TemplateFields WHERE TemplateID = ? AND ItemID = 36"), {id}).toString(),
                 QStringLiteral(" "));

        // Loaded again, it is the same layout.
        CheckEditor again(m_measurer);
        again.EditRecord(id, editor.TemplateName());
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                QCOMPARE(again.layout().label(copy, element).Left, editor.layout().label(copy, element).Left);
    }

    void failedRowLeavesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new layout") << false;
        QTest::newRow("stored layout") << true;
    }

    void failedRowLeavesNothing()
    {
        QFETCH(bool, stored);
        // The id is 0 for a new layout and is not used in that case.
        const qint64 id = stored ? storeLayout(QStringLiteral("Mine")) : 0;
        const qint64 templatesBefore = templates();
        const qint64 fieldsBefore = fields();
        // RAISE(ABORT) in SQLite undoes only the statement that failed; earlier ones of the same
        // transaction stay until it is rolled back. Refusing row 34, and not the first one, thus
        // shows whether the save takes back what it had already written.
        db().execute(QStringLiteral("CREATE TRIGGER refuse_ins BEFORE INSERT ON TemplateFields WHEN NEW.ItemID = 34 "
                                    "BEGIN SELECT RAISE(ABORT, 'disk refused the row'); END"));
        // A stored layout has its rows updated rather than inserted, so it needs a trigger of its
        // own to fail.
        db().execute(QStringLiteral("CREATE TRIGGER refuse_upd BEFORE UPDATE ON TemplateFields WHEN NEW.ItemID = 34 "
                                    "BEGIN SELECT RAISE(ABORT, 'disk refused the row'); END"));

        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("disk refused the row"), Vb::OK);
        CheckEditor editor(m_measurer);
        if (stored)
            editor.EditRecord(id, QStringLiteral("Mine"));
        else
            editor.AddNew();
        // Label (1, 1) is row 12, a different row from the refused one. The value 4000 marks it,
        // so a leftover of the failed save can be found by its position.
        editor.layout().label(1, 1).Left = 4000;
        editor.txtTemplate = QStringLiteral("Renamed");
        QVERIFY(!editor.cmdSave_Click({}));
        QVERIFY(prompts.verifyDone());
        QVERIFY(prompts.records().at(0).text.contains(QStringLiteral("fChkEditor.cmdSave_Click line No:")));

        QCOMPARE(templates(), templatesBefore);
        QCOMPARE(fields(), fieldsBefore);
        // The Template row belongs to the same save: neither a new row nor a changed name may
        // remain.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Template WHERE [Name] = 'Renamed'")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE [Left] = 4000")), 0);
        // The editor keeps what was arranged and can save again.
        QCOMPARE(editor.layout().label(1, 1).Left, 4000.0f);
        // A new layout must still count as new after the failure. Otherwise the next save would
        // try to change a layout that is not in the table.
        QCOMPARE(editor.EditMode(), int(stored ? CheckEditor::StoredLayout : CheckEditor::NewLayout));
        db().execute(QStringLiteral("DROP TRIGGER refuse_ins"));
        db().execute(QStringLiteral("DROP TRIGGER refuse_upd"));
        QVERIFY(editor.cmdSave_Click({}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE [Left] = 4000")), 1);
    }

    void storedLayoutMissingRowsGetsThem()
    {
        const qint64 id = storeLayout(QStringLiteral("Gappy"));
        // The gaps are one item on each copy: the check's payee, the first stub's amount and the
        // second stub's memo. An UPDATE of a row that is not there changes nothing and reports no
        // error, so the save has to insert these.
        db().execute(QStringLiteral("DELETE FROM TemplateFields WHERE TemplateID = ? AND ItemID IN (13, 25, 36)"), {id});
        ScriptedPrompts prompts;
        CheckEditor editor(m_measurer);
        editor.EditRecord(id, QStringLiteral("Gappy"));
        QVERIFY(editor.cmdSave_Click({}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {id}), 15);
        // Fifteen rows with fifteen different ids mean that the gaps were filled and no existing
        // row was doubled.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT ItemID) FROM TemplateFields WHERE TemplateID = ?"), {id}), 15);
    }

    // The name of a new layout: typed in the editor's box (trimmed) or, with
    // a blank box, given in the name dialog (as typed). Names answered by the
    // dialog in turn: an empty one is a cancel.
    void newLayoutNames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("dialog");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::newRow("typed") << "Wide" << QStringList{} << 0 << "Wide";
        // A blank box leads straight to the dialog, without a message first.
        QTest::newRow("blank box, dialog cancelled") << "  " << QStringList{""} << 0 << "";
        QTest::newRow("blank box, name with blanks") << "" << QStringList{" Spaced "} << 0 << " Spaced ";
        QTest::newRow("built-in name in capitals") << "DEFAULT TEMPLATE" << QStringList{""} << 1 << "";
        QTest::newRow("built-in name, then a free one") << "default template" << QStringList{"Free"} << 1 << "Free";
        // Three names are refused in turn: "mine" from the box, then "MINE" and "Mine " from the
        // dialog. Neither case nor a trailing blank makes a name different, although a dialog name
        // is stored with its blanks. "Other" is free and ends the questions.
        QTest::newRow("taken in another case") << "mine" << QStringList{"MINE", "Mine ", "Other"} << 3 << "Other";
    }

    void newLayoutNames()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, dialog);
        QFETCH(int, refusals);
        QFETCH(QString, stored);
        storeLayout(QStringLiteral("Mine"));
        const qint64 before = templates();
        ScriptedPrompts prompts;
        // The refusals are announced before the save, since cmdSave_Click shows them while it
        // runs.
        for (int i = 0; i < refusals; ++i)
            prompts.expectMsgBox(Taken, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        CheckEditor editor(m_measurer);
        editor.AddNew();
        editor.txtTemplate = box;
        QStringList answers = dialog;
        int asked = 0;
        // The callback counts how often the dialog is opened. When the prepared answers run out it
        // returns an empty name, a cancel, so one question too many ends the save and shows up in
        // the count.
        const bool saved = editor.cmdSave_Click([&] {
            ++asked;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        QVERIFY(prompts.verifyDone());
        QCOMPARE(asked, int(dialog.size()));
        QCOMPARE(saved, !stored.isEmpty());
        QCOMPARE(templates(), before + (saved ? 1 : 0));
        if (saved)
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Template WHERE [Name] = ?"), {stored}), 1);
        else
            QCOMPARE(editor.EditMode(), int(CheckEditor::NewLayout));
    }

    void storedLayoutNames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("own name kept") << "Mine" << "";
        // A layout does not collide with itself: its own row is left out when the name is looked
        // up, so only the case changes.
        QTest::newRow("own name in capitals") << "MINE" << "";
        // A stored layout with a blank name gets a message and is not saved; a new one would open
        // the dialog.
        QTest::newRow("blank") << "   " << "Please enter some Name for this Template!";
        QTest::newRow("another layout's name") << "other" << Taken;
        QTest::newRow("built-in name") << "Default TEMPLATE" << Taken;
        QTest::newRow("apostrophe") << "Pat's" << "";
    }

    void storedLayoutNames()
    {
        QFETCH(QString, box);
        QFETCH(QString, message);
        const qint64 id = storeLayout(QStringLiteral("Mine"));
        storeLayout(QStringLiteral("Other"));
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expectMsgBox(message, Vb::OK);
        CheckEditor editor(m_measurer);
        editor.EditRecord(id, QStringLiteral("Mine"));
        editor.txtTemplate = box;
        // qFatal ends the whole test run, so a dialog opened for a stored layout cannot go
        // unnoticed.
        QCOMPARE(editor.cmdSave_Click([] {
            qFatal("a stored layout never asks for a name");
            return QString();
        }), message.isEmpty());
        QVERIFY(prompts.verifyDone());
        // After a refusal the table still holds the old name; after a save it holds the trimmed
        // text of the box.
        QCOMPARE(db().scalar(QStringLiteral("SELECT [Name] FROM Template WHERE ID = ?"), {id}).toString(),
                 message.isEmpty() ? box.trimmed() : QStringLiteral("Mine"));
    }

    void deletingALayoutDeletesItsRows()
    {
        const qint64 id = storeLayout(QStringLiteral("Gone"));
        // A second layout shows that the delete is limited to the given id and does not empty the
        // shared TemplateFields table.
        const qint64 kept = storeLayout(QStringLiteral("Kept"));
        TemplateStore::deleteLayout(db(), id);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {id}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Template WHERE ID = ?"), {id}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {kept}), 15);
    }
};

QTEST_MAIN(tst_TemplateSaving)
#include "tst_TemplateSaving.moc"
