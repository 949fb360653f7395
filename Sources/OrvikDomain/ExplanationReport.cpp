#include "OrvikDomain/ExplanationReport.h"

namespace orvik
{

std::string_view ExplanationItem::title() const noexcept
{
    if (simulator) {
        return simulator->name;
    }
    if (classification.reviewName) {
        return classification.reviewName->view();
    }
    return classification.displayName.view();
}

} // namespace orvik
