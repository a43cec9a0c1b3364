#include "ui/kit/kit.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include "i18n/i18n.h"
#include "ui/kit/enter_key.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"

namespace tolva::kit {

void init(QApplication& app) {
  static bool done = false;
  if (done) return;
  done = true;
  // The theme reads the platform palette's lightness before Fusion replaces it.
  Theme::instance();
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
  QFont font = app.font();
  font.setPixelSize(14);  // 0.875 rem body text
  app.setFont(font);
  app.installTranslator(new KitTranslator(&app));
  press_focused_button_on_enter(app);
  set_toolkit_registration(&register_toolkit_texts);
}

}  // namespace tolva::kit
