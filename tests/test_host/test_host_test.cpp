// The test host's own fault detection, driven by a stand-in module that commits one
// protocol fault per command code: later tests rely on these faults being seen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/test_host/test_host.h"

namespace ovfx::test {
namespace {

// The values serve as command codes and run on from 100, so WellBehaved is 113. A new fault needs
// a case in faultyMain and a row in kFaults.
enum Fault : std::int32_t {
    WriteInputReserved = 100,
    WriteInputSequenceData,
    WriteOutputReserved,
    WriteImageRecord,
    DisposeTwice,
    DisposeUnknown,
    WritePastBlock,
    KeepSuite,
    ReleaseUnacquired,
    TwoMessages,
    ReleaseUnknownRegistration,
    WrongEffectRef,
    SizeOfDisposed,
    WellBehaved,
};

// Returns 0 for every command, so a fault shows only in the records and in the calls made to the
// host, not in the result.
std::int32_t OVFX_CDECL faultyMain(std::int32_t command, InputRecord* input, OutputRecord* output, ParamRecord**,
                                   ImageRecord* outputImage, void*) {
    UtilityTable& utilities = *input->utilities;
    switch (command) {
        // Flipping a bit changes the byte whatever it held; storing a fixed value could match the
        // sentinel and go unnoticed.
        case WriteInputReserved: reinterpret_cast<unsigned char*>(input)[0x04] ^= 1; break;
        case WriteInputSequenceData: input->sequenceData = reinterpret_cast<Handle>(input); break;
        case WriteOutputReserved: reinterpret_cast<unsigned char*>(output)[0x4C + kOutputMessageCapacity] ^= 1; break;
        // Counts as a fault because the test passes the host's own output ImageRecord.
        case WriteImageRecord: outputImage->width = 5; break;
        case DisposeTwice: {
            const Handle handle = utilities.newHandle(8);
            utilities.disposeHandle(handle);
            utilities.disposeHandle(handle);
            break;
        }
        // The address of a local pointer has the form of a handle but did not come from newHandle.
        case DisposeUnknown: {
            void* block = nullptr;
            utilities.disposeHandle(&block);
            break;
        }
        // An 8-byte block has the indexes 0 to 7, so index 8 is the first byte behind it. The
        // damage is found at the dispose, where the guard is checked.
        case WritePastBlock: {
            const Handle handle = utilities.newHandle(8);
            static_cast<unsigned char*>(*handle)[8] = 0;
            utilities.disposeHandle(handle);
            break;
        }
        // Nothing is reported during the call; commandFinished finds the count of 1 still
        // standing.
        case KeepSuite: {
            const void* suite = nullptr;
            input->suiteRegistry->acquireSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion, &suite);
            break;
        }
        case ReleaseUnacquired: input->suiteRegistry->releaseSuite(kGroupParamSuiteName, kGroupParamSuiteVersion); break;
        // Uses both text functions to show that they share one limit.
        case TwoMessages:
            utilities.printText(output->message, "one");
            utilities.copyText(output->message, "two");
            break;
        // No registerStrings call preceded, so 77 is neither a registration nor a value left by a
        // failed one.
        case ReleaseUnknownRegistration: {
            StringRegistration registration = 77;
            input->releaseStrings(&registration);
            break;
        }
        case WrongEffectRef: {
            const void* suite = nullptr;
            input->suiteRegistry->acquireSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion, &suite);
            // The suite is properly acquired and released around this call, which leaves the wrong
            // effectRef as the only violation.
            static_cast<const PixelFormatSuite*>(suite)->clearSupportedPixelFormats(input->effectRef + 1);
            input->suiteRegistry->releaseSuite(kPixelFormatSuiteName, kPixelFormatSuiteVersion);
            break;
        }
        case SizeOfDisposed: {
            const Handle handle = utilities.newHandle(8);
            utilities.disposeHandle(handle);
            utilities.handleSize(handle);
            break;
        }
        // The counterpart to the faults: it writes the last byte inside the block, sends one
        // message and changes only fields that belong to the module, so a check that is too strict
        // fails here.
        case WellBehaved: {
            const Handle handle = utilities.newHandle(8);
            static_cast<unsigned char*>(*handle)[7] = 1;
            utilities.disposeHandle(handle);
            output->outFlags |= 0x100;
            utilities.printText(output->message, "one message");
            input->globalData = handle;
            break;
        }
        default: break;
    }
    return 0;
}

// Each text is a part that tells its violation from the others that the same callback could
// record, such as "already disposed" from "never issued".
const struct {
    Fault fault;
    const char* seen;  // part of the violation text; null: no violation
} kFaults[] = {
    {WriteInputReserved, "InputRecord"},
    {WriteInputSequenceData, "InputRecord"},
    {WriteOutputReserved, "OutputRecord"},
    {WriteImageRecord, "ImageRecord"},
    {DisposeTwice, "already disposed"},
    {DisposeUnknown, "never issued"},
    {WritePastBlock, "past the end"},
    {KeepSuite, "PF Pixel Format Suite/1"},
    {ReleaseUnacquired, "not acquired"},
    {TwoMessages, "2 messages"},
    {ReleaseUnknownRegistration, "releaseStrings"},
    {WrongEffectRef, "effectRef"},
    {SizeOfDisposed, "not live"},
    {WellBehaved, nullptr},
};

TEST(TestHostFaultDetection, EachProtocolFaultIsRecorded) {
    for (const auto& row : kFaults) {
        SCOPED_TRACE("fault " + std::to_string(row.fault));
        // A new host for each row keeps the violations, suite counts and records of one fault out
        // of the next.
        TestHost host(faultyMain);
        host.call(row.fault, nullptr, &host.outputImage(), nullptr);
        const auto violations = host.takeViolations();
        if (row.seen == nullptr) {
            // front() is evaluated only when the expectation fails, and then the list has an
            // element.
            EXPECT_TRUE(violations.empty()) << violations.front();
            continue;
        }
        // Exactly one: a fault that also sets off a second check fails the test, as does one that
        // goes unseen. ASSERT stops before violations[0] is read from an empty list.
        ASSERT_EQ(violations.size(), 1u) << host.describeViolations();
        EXPECT_NE(violations[0].find(row.seen), std::string::npos) << violations[0];
    }
}

}  // namespace
}  // namespace ovfx::test
