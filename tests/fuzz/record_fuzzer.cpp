// Feeds arbitrary bytes through every record reader as the repositories use them: the first byte
// picks the reader, the rest is a reply body, decoded, its "data" read as a list of records and
// each record read. A reply that breaks the reading rules must be refused with RecordReadError;
// any other exception escapes and counts as a crash.
#include "core/network/reply_decoder.h"
#include "core/network/response_envelope.h"
#include "data/models/bibliography_model.h"
#include "data/models/book_category_model.h"
#include "data/models/book_content_model.h"
#include "data/models/book_model.h"
#include "data/models/book_read_session_model.h"
#include "data/models/contributor_detail_model.h"
#include "data/models/contributor_model.h"
#include "data/models/device_model.h"
#include "data/models/exam_attempt_model.h"
#include "data/models/exam_model.h"
#include "data/models/exam_question_model.h"
#include "data/models/exam_session_model.h"
#include "data/models/exam_submission_model.h"
#include "data/models/json_reader.h"
#include "data/models/major_model.h"
#include "data/models/media_model.h"
#include "data/models/notification_model.h"
#include "data/models/privacy_policy_model.h"
#include "data/models/question_category_model.h"
#include "data/models/record_read_error.h"
#include "data/models/table_of_content_model.h"
#include "data/models/term_and_condition_model.h"
#include "data/models/user_bug_report_model.h"
#include "data/models/user_check_pass_model.h"
#include "data/models/user_detail_model.h"
#include "data/models/user_model.h"

#include <QByteArray>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <iterator>

using namespace velora;

namespace {

template <typename Model> void readRecord(const QJsonObject& record) {
    (void)Model::fromJson(record);
}

// The signed-in user as the client stores it: JSON text of one record, no envelope.
void readStoredUser(const QByteArray& text) {
    (void)UserModel::fromJsonText(text);
}

struct Reader {
    char code; // the first byte of an input that picks this reader (seed files start with it)
    void (*readOne)(const QJsonObject&);
    void (*readText)(const QByteArray&);
};

constexpr Reader kReaders[] = {
    {'a', readRecord<ExamAttemptModel>, nullptr},
    {'b', readRecord<BookModel>, nullptr},
    {'c', readRecord<ContributorModel>, nullptr},
    {'d', readRecord<DeviceModel>, nullptr},
    {'e', readRecord<ExamModel>, nullptr},
    {'f', readRecord<ContributorDetailModel>, nullptr},
    {'g', readRecord<BookCategoryModel>, nullptr},
    {'h', readRecord<UserDetailModel>, nullptr},
    {'i', readRecord<BibliographyModel>, nullptr},
    {'j', readRecord<MediaModel>, nullptr},
    {'k', readRecord<BookContentModel>, nullptr},
    {'l', readRecord<TableOfContentModel>, nullptr},
    {'m', readRecord<MajorModel>, nullptr},
    {'n', readRecord<NotificationModel>, nullptr},
    {'o', readRecord<TokenModel>, nullptr},
    {'p', readRecord<PrivacyPolicyModel>, nullptr},
    {'q', readRecord<ExamQuestionModel>, nullptr},
    {'r', readRecord<BookReadSessionModel>, nullptr},
    {'s', readRecord<ExamSessionModel>, nullptr},
    {'t', readRecord<TermAndConditionModel>, nullptr},
    {'u', readRecord<UserModel>, nullptr},
    {'v', readRecord<SessionModel>, nullptr},
    {'w', readRecord<UserCheckPassModel>, nullptr},
    {'x', readRecord<ExamSubmissionModel>, nullptr},
    {'y', readRecord<QuestionCategoryModel>, nullptr},
    {'z', readRecord<UserBugReportModel>, nullptr},
    {'U', nullptr, readStoredUser},
};

// The reader named by the byte, or for any other byte one picked by its value, so that every
// mutated input still reaches a reader.
const Reader& readerFor(uint8_t code) {
    for (const Reader& reader : kReaders) {
        if (static_cast<uint8_t>(reader.code) == code) {
            return reader;
        }
    }
    return kReaders[code % std::size(kReaders)];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const Reader& reader = readerFor(data[0]);
    const QByteArray body(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    try {
        if (reader.readText) {
            reader.readText(body);
            return 0;
        }
        const QJsonValue reply = ReplyDecoder::decode(body);
        for (const QJsonObject& record :
             JsonReader::objectsOf(ResponseEnvelope::dataList(reply), QStringLiteral("fuzz"))) {
            reader.readOne(record);
        }
    } catch (const RecordReadError&) {
        // Refused cleanly.
    }
    return 0;
}
