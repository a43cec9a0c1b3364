#pragma once
// Widgets found by element id (objectName), as the pages name them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QObject>
#include <QString>

namespace tolva::test {

// The widget of type T with that id under `root`; null when there is none.
template <class T = QWidget>
T* by_id(const QObject* root, const QString& id) {
  return root->findChild<T*>(id);
}

// The same, and a test failure when there is none.
template <class T = QWidget>
T* expect_id(const QObject* root, const QString& id) {
  T* found = by_id<T>(root, id);
  EXPECT_NE(found, nullptr) << id.toStdString();
  return found;
}

// The text of the label with that id (the kit's elided label is one too);
// "<missing ID>" and a test failure when there is none.
inline QString label_text(const QObject* root, const QString& id) {
  if (auto* label = by_id<QLabel>(root, id)) return label->text();
  ADD_FAILURE() << "no label " << id.toStdString();
  return "<missing " + id + ">";
}

}  // namespace tolva::test
