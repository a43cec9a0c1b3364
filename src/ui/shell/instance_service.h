#pragma once
// What the one running instance of a data folder serves on the session bus,
// so that a second start can bring its window to the front instead of
// opening the same database a second time.
#include <filesystem>
#include <functional>

#include <QObject>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace tolva {

// The session-bus name of the instance for `folder`: the application id and
// the first 16 hex digits of the SHA-256 of the folder's canonical path, as
// "tolva.data_0123456789abcdef" (a bus name needs two elements, and none may
// begin with a digit).
QString instance_bus_name(const std::filesystem::path& folder);

// The object path under that name: "/tolva/data_0123456789abcdef".
QString instance_object_path(const QString& bus_name);

// Served under the folder's bus name from creation until the application is
// about to quit.
class InstanceService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
 public:
  InstanceService(const std::filesystem::path& folder, std::function<QWidget*()> window,
                  QObject* parent = nullptr);
  ~InstanceService() override;
  bool registered() const { return registered_; }

 public slots:
  // Brings the window (or the dialog open over it) to the front. An
  // "activation-token" in `platform_data` is handed to the Wayland platform.
  void Activate(const QVariantMap& platform_data);

 private:
  void unregister();

  QString name_;
  QString path_;
  std::function<QWidget*()> window_;
  bool registered_ = false;
};

}  // namespace tolva
