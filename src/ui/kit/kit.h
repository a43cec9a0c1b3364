#pragma once
// The UI component layer. init() runs once, right after the QApplication exists.
#include "ui/kit/alert.h"
#include "ui/kit/bar_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/button_paint.h"
#include "ui/kit/card.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/enter_key.h"
#include "ui/kit/figure_label.h"
#include "ui/kit/icons.h"
#include "ui/kit/page.h"
#include "ui/kit/pie_chart.h"
#include "ui/kit/popover.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/select.h"
#include "ui/kit/sidebar.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/text_area.h"
#include "ui/kit/text_input.h"
#include "ui/kit/text_style.h"
#include "ui/kit/texts.h"
#include "ui/kit/theme.h"
#include "ui/kit/toast.h"
#include "ui/kit/toggle_group.h"
#include "ui/kit/tooltip_text.h"
#include "ui/kit/window_root.h"

class QApplication;

namespace tolva::kit {

// Sets the Fusion style and the application font size, installs the
// translator for Qt's own texts, makes Enter press the focused button, hooks the program's
// "toolkit." texts into the kit, and creates the theme (which starts watching the desktop's colour
// scheme). The theme is applied separately with Theme::instance().apply().
void init(QApplication& app);

}  // namespace tolva::kit
