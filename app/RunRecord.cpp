#include "app/RunRecord.h"

namespace bd {

void RunRecord::note(const Change& change) {
    std::vector<Entry>* list = nullptr;
    if (change.kind == "log") {
        list = &logs_;
    } else if (change.kind == "ad-call") {
        list = &adCalls_;
    } else if (change.kind == "analytics") {
        list = &events_;
    }
    if (list) list->push_back({std::string(change.subject), std::string(change.value)});
}

}  // namespace bd
