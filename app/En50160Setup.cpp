#include "app/En50160Setup.h"

#include "app/Thread.h"
#include "app/Utilities.h"
#include "print/En50160Run.h"

#include <QFileDialog>

void SetUpEn50160Run(En50160Run& run, QWidget* dialog)
{
    run.setLauncher([](std::function<int()> work, std::function<void()> finished) {
        // The Thread starts at construction; its Terminated signal is queued to this thread, so
        // connecting right after construction cannot miss it.
        auto* thread = new Thread([work](QWidget*) { return work(); }, nullptr);
        QObject::connect(thread, &Thread::Terminated, thread, [finished](Thread*) { finished(); });
    });
    run.setFileChooser([dialog](const QString& name, const QString& filter) {
        const QString key = QStringLiteral("EN50160");
        const QString chosen = QFileDialog::getSaveFileName(
            dialog, QString(), LoadLastFolder(key) + QLatin1Char('/') + name, filter);
        if (!chosen.isEmpty())
            SaveLastFolder(key, chosen);
        return chosen;
    });
    run.setMessenger([](const QString& text) { ShowMessageBox(text); });
    run.setNotifier([](const QString& text) { ShowNotice(text); });
}
