#include "core/shell/toast/elevated_toast.h"

#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"

namespace tw::toast {
namespace {

TEST(ElevatedToast, DocumentHasExactlyTheElementsAndAttributesInOrder) {
  EXPECT_EQ(elevated_target_toast_xml("Body", "Restart"),
            "<toast><visual><binding template=\"ToastGeneric\"><text>Tracewhirl</text>"
            "<text>Body</text></binding></visual><actions><action content=\"Restart\" "
            "arguments=\"restart\" activationType=\"foreground\"/></actions></toast>");
}

TEST(ElevatedToast, MarkupInTheTextsIsEscaped) {
  const std::string xml = elevated_target_toast_xml("a < b & \"c\" > d", "Go & \"run\"");
  EXPECT_NE(xml.find("<text>a &lt; b &amp; &quot;c&quot; &gt; d</text>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("content=\"Go &amp; &quot;run&quot;\" arguments="), std::string::npos) << xml;
}

TEST(ElevatedToast, UsesTheActiveLanguageTexts) {
  for (i18n::Language lang : {i18n::Language::kZhCn, i18n::Language::kEnUs}) {
    SCOPED_TRACE(static_cast<int>(lang));
    i18n::set_active_language(lang);
    EXPECT_EQ(elevated_target_toast_xml(),
              elevated_target_toast_xml(i18n::translate("overlay.elevated_target"),
                                        i18n::translate("toast.restart_as_admin")));
  }
  i18n::set_active_language(i18n::Language::kZhCn);
}

}  // namespace
}  // namespace tw::toast
