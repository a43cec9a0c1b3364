/*
 * Asks the desktop over the session D-Bus, without blocking, to let the user pick a file or to
 * show a file in its folder. A FilePrompt, a child of the window, subscribes to Response on the
 * request path it predicts, then calls the portal's OpenFile; no bus or an error reply turns it
 * into a QFileDialog, and a path the portal chose itself moves the subscription. The prompt is
 * deleted once the portal answers or the dialog closes, and finish hands over the path at most
 * once. reveal_in_file_manager calls ShowItems, falling back to opening the folder as a URL.
 */
#include "ui/kit/desktop.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

namespace tolva::kit {

namespace {

constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kFileManagerService = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

// The portal's name for the window a prompt belongs to; empty where it has
// none (Wayland would need an exported surface handle).
QString parent_window_id(QWidget* window) {
  // Only an X11 session has a window id the portal understands, written as "x11:" and the native
  // id in hex; other platforms pass an empty string.
  if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  return QStringLiteral("x11:") + QString::number(window->window()->winId(), 16);
}

// One prompt: the portal's request, or Qt's dialog where the portal does not
// answer. A child of the window, so it goes with it.
class FilePrompt : public QObject {
  Q_OBJECT
 public:
  FilePrompt(QWidget* window, QString prompt, std::function<void(const QString&)> done)
      : QObject(window), window_(window), prompt_(std::move(prompt)), done_(std::move(done)) {}

  void start() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return fall_back();
    // The request's path is known before the call, so its answer cannot
    // arrive before it is listened for.
    const QString token = QStringLiteral("tolva%1").arg(QRandomGenerator::global()->generate());
    // The unique bus name without its leading ':' and with each '.' turned into '_' is the sender
    // part of the path the portal builds, so ':1.42' becomes '1_42'.
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(QStringLiteral("%1/request/%2/%3").arg(kPortalPath, sender, token));

    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kFileChooser, "OpenFile");
    QVariantMap options;
    options.insert("handle_token", token);
    options.insert("accept_label", prompt_);
    options.insert("modal", true);
    options.insert("multiple", false);
    options.insert("directory", false);
    call << parent_window_id(window_) << prompt_ << options;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
      w->deleteLater();
      QDBusPendingReply<QDBusObjectPath> reply = *w;
      // An error reply means no portal took the call: drop the subscription and open Qt's dialog
      // instead.
      if (reply.isError()) {
        unlisten();
        return fall_back();
      }
      // Portals before version 0.9 choose the path themselves.
      if (reply.value().path() != request_path_) {
        unlisten();
        listen(reply.value().path());
      }
    });
  }

 private slots:
  // A QDBusMessage slot: QtDBus would not match the signal against typed parameters here.
  void on_response(const QDBusMessage& message) {
    // Unsubscribing and scheduling deletion first means every return below leaves neither a
    // listener nor the prompt behind.
    unlisten();
    deleteLater();
    const QList<QVariant> args = message.arguments();
    // Response code 0 means a choice was made; any other code, or an unexpected argument count,
    // ends the prompt without calling done.
    if (args.size() != 2 || args[0].toUInt() != 0) return;  // cancelled or failed
    const QVariantMap results = qdbus_cast<QVariantMap>(args[1]);
    const QStringList uris = results.value("uris").toStringList();
    if (uris.isEmpty()) return;
    const QUrl url(uris.front());
    // Only a local file's path is passed on; a URI that is not a local file is dropped.
    if (url.isLocalFile()) finish(url.toLocalFile());
  }

 private:
  void listen(const QString& path) {
    request_path_ = path;
    QDBusConnection::sessionBus().connect(kPortalService, request_path_, kRequest, "Response", this,
                                          SLOT(on_response(QDBusMessage)));
  }
  void unlisten() {
    if (request_path_.isEmpty()) return;
    QDBusConnection::sessionBus().disconnect(kPortalService, request_path_, kRequest, "Response",
                                             this, SLOT(on_response(QDBusMessage)));
    request_path_.clear();
  }

  void fall_back() {
    // Without a window there is no parent for a dialog and no one to answer, so the prompt just
    // goes.
    if (!window_) return deleteLater();
    auto* dialog = new QFileDialog(window_);
    dialog->setObjectName("file-prompt");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowTitle(prompt_);
    dialog->setLabelText(QFileDialog::Accept, prompt_);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
      if (!path.isEmpty()) finish(path);
    });
    // The dialog deletes itself on close, and its destruction then deletes the prompt.
    connect(dialog, &QObject::destroyed, this, &QObject::deleteLater);
    dialog->open();
  }

  void finish(const QString& path) {
    // A window that is gone or a callback already spent ends here, which keeps done to one call.
    if (!window_ || !done_) return;
    // The callback is moved out and cleared before it runs, so a call back into finish from inside
    // it finds nothing to call.
    auto done = std::move(done_);
    done_ = nullptr;
    done(path);
  }

  QPointer<QWidget> window_;
  QString prompt_;
  std::function<void(const QString&)> done_;
  QString request_path_;
};

}  // namespace

void open_file_prompt(QWidget* window, const QString& prompt,
                      std::function<void(const QString& path)> done) {
  if (!window) return;
  (new FilePrompt(window, prompt, std::move(done)))->start();
}

namespace {

void open_folder(const QString& folder, const std::function<void(const QString&)>& not_shown) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)) && not_shown) not_shown(folder);
}

}  // namespace

void reveal_in_file_manager(const QString& path,
                            std::function<void(const QString& folder)> not_shown) {
  const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return open_folder(folder, not_shown);
  QDBusMessage call = QDBusMessage::createMethodCall(kFileManagerService, kFileManagerPath,
                                                     kFileManagerService, "ShowItems");
  // ShowItems takes a list of fully encoded file URIs and a startup id, here empty.
  call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp,
                   [folder, not_shown = std::move(not_shown)](QDBusPendingCallWatcher* w) {
                     w->deleteLater();
                     // Only a desktop without a file manager service gets the folder.
                     const QDBusError error = w->error();
                     if (error.type() == QDBusError::ServiceUnknown) open_folder(folder, not_shown);
                   });
}

}  // namespace tolva::kit

#include "desktop.moc"
