// Threads, mutexes and condition variables. Nothing here sleeps for a time:
// threads meet through promises, flags and wake-ups.
#include "LibComms/thread/hvcondvar.h"
#include "LibComms/thread/hvmutex.h"
#include "LibComms/thread/hvmutexlocker.h"
#include "LibComms/thread/hvthread.h"
#include "LibCore/debug/hvdebug.h"
#include "LibCore/error/hverrdetails.h"
#include "LibCore/error/hverror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Exercises threads, their error status, priorities and restarts, then mutexes with their scoped
// lockers, and condition variables. A test hands start a plain function and a void pointer to a
// variable or struct of its own; the function writes its result there and the test reads it after
// wait_finished, so that variable has to outlive the run. Where a test must act while the worker
// is still busy, atomics or promises tell it how far the worker has come.
int thread_number_of(const HVThread& thread) {
    std::ostringstream out;
    thread.dump(out, 0);
    const std::string text = out.str();
    const std::string label = "threadId: ";
    // The number ends at a line feed in the dump, and std::stoi stops reading there.
    return std::stoi(text.substr(text.find(label) + label.size()));
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the last hit, not after the whole part, so
    // overlapping hits would be counted too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class Thread : public ::testing::Test {
protected:
    // The error object is shared by the whole process, so the stream is taken away for the test's
    // duration and TearDown puts std::cerr back with the same second argument.
    void SetUp() override { HVError::instance()->set_stream(nullptr, 5); }
    void TearDown() override {
        // Without this a later test could find this test's failure through current_detail.
        HVError::instance()->clear_details();
        HVError::instance()->set_stream(&std::cerr, 5);
    }
};

TEST_F(Thread, ThreadsAreNumberedInTheOrderTheyAreMade) {
    HVThread first;
    HVThread second;
    HVThread third;
    // Compares neighbours instead of fixed numbers, because other tests in the same process make
    // threads as well and the first number depends on which ran before.
    EXPECT_EQ(thread_number_of(first) + 1, thread_number_of(second));
    EXPECT_EQ(thread_number_of(second) + 1, thread_number_of(third));
    EXPECT_GE(thread_number_of(first), 1);
}

TEST_F(Thread, DumpShowsTheThreadNumber) {
    HVThread thread;
    std::ostringstream out;
    thread.dump(out, 1);
    // Level 1 puts four blanks before the heading, and the field line below it gets one more.
    EXPECT_EQ("    HVThread\n     threadId: " + std::to_string(thread_number_of(thread)) + "\n", out.str());
}

int record_thread_number(void* data) {
    *static_cast<int*>(data) = current_thread_number();
    return HVErrC_ok;
}

TEST_F(Thread, CurrentThreadNumberIsTheRunningThreadsOwn) {
    EXPECT_EQ(0, current_thread_number());
    HVThread thread;
    // Starts at -1, which is neither the 0 of the test's own thread nor a thread number, so a body
    // that never ran cannot pass.
    int seen = -1;
    EXPECT_EQ(HVErrC_ok, thread.start(&seen, record_thread_number, 0));
    EXPECT_EQ(HVErrC_ok, thread.wait_finished());
    EXPECT_EQ(thread_number_of(thread), seen);
    // Asked on the test's thread, so it is 0 even though a numbered worker has just run.
    EXPECT_EQ(0, HVDebug::instance()->thread_number());
}

int report_a_warning(void*) {
    return report_warning(HVErrC_Error, "worker.cpp:1", "it failed");
}

int report_an_error(void*) {
    return report_error(HVErrC_Error, "worker.cpp:2", "it broke");
}

TEST_F(Thread, AFailingRunKeepsItsStatusAndTracesExecuteAndRun) {
    HVThread thread;
    thread.start(nullptr, report_a_warning, 0);
    thread.wait_finished();
    // A warning's status is its code plus 200000; the error in the next test gets 300000 instead.
    EXPECT_EQ(200000 + HVErrC_Error, thread.status());
    // Read on the test's thread although the worker reported it, so the details must be visible
    // across threads.
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(nullptr, detail);
    // A result of 0 from find means that the location begins with this text: the place the worker
    // named first, then the trace entries added on the way out.
    EXPECT_EQ(0u, detail->location().find("worker.cpp:1, hvthread.cpp:"));
    // Two entries from the thread's own source, one for execute and one for run, as the failure
    // passes through both.
    EXPECT_EQ(2, count_of(detail->location(), "hvthread.cpp:"));
}

TEST_F(Thread, AThrownDetailStaysInTheThreadAndBecomesItsStatus) {
    HVThread thread;
    thread.start(nullptr, report_an_error, 0);
    thread.wait_finished();
    EXPECT_EQ(300000 + HVErrC_Error, thread.status());
    const HVErrDetails* detail = HVError::instance()->current_detail();
    ASSERT_NE(nullptr, detail);
    // The text given to report_error, so the detail has come through the thread with its message
    // intact.
    EXPECT_EQ("it broke", detail->message(0));
    EXPECT_EQ(0u, detail->location().find("worker.cpp:2, hvthread.cpp:"));
    EXPECT_EQ(2, count_of(detail->location(), "hvthread.cpp:"));
}

TEST_F(Thread, AThreadWithoutABodyEndsOk) {
    HVThread thread;
    // No function is given, so the default body runs and must end with an ok status.
    EXPECT_EQ(HVErrC_ok, thread.start(0));
    thread.wait_finished();
    EXPECT_FALSE(thread.is_running());
    EXPECT_EQ(HVErrC_ok, thread.status());
}

TEST_F(Thread, WaitFinishedOnAThreadNeverStartedReturnsAtOnce) {
    HVThread thread;
    EXPECT_EQ(HVErrC_ok, thread.wait_finished());
    EXPECT_FALSE(thread.is_running());
}

// A worker loop: one unit of work, a stop check, a wait for the next period.
class CountingLoop : public HVThread {
public:
    // Ends the loop while the derived object is still whole. The loop uses m_units and m_started,
    // which are gone by the time the base destructor runs, so leaving the stop to the base would
    // be too late. The request comes before the wake-up so that the woken loop finds it set.
    ~CountingLoop() override {
        request_stop();
        wake_condition().wake_all();
        wait_finished();
    }
    int execute() override {
        do {
            ++m_units;
            // Set after the count goes up, so a test that sees the flag can rely on at least one
            // finished unit.
            m_started.store(true);
            // Checked again before the wait, so that a request made during the unit of work ends
            // the loop without waiting out the period.
            if (stop_requested()) break;
            wake_condition().wait(60000);
        } while (!stop_requested());
        return HVErrC_ok;
    }
    std::atomic<int> m_units{0};
    std::atomic<bool> m_started{false};
};

TEST_F(Thread, StoppingALoopEndsItAndClearsTheRequest) {
    CountingLoop loop;
    loop.start(0);
    while (!loop.m_started.load()) QThread::yieldCurrentThread();
    loop.request_stop();
    while (loop.is_running()) {
        // Repeated for as long as the thread runs, because a single wake-up could fall between the
        // loop's stop check and its wait and go unheard.
        loop.wake_condition().wake_all();
        QThread::yieldCurrentThread();
    }
    loop.wait_finished();
    // The request has to be gone after the run, or a later start would find it set and stop at
    // once.
    EXPECT_FALSE(loop.stop_requested());
    EXPECT_GE(loop.m_units.load(), 1);
}

// Kept outside the thread object so that finished can still be read once the thread has been
// deleted.
struct StopWaiter {
    HVThread* thread;
    std::atomic<bool> finished{false};
};

int wait_for_stop(void* data) {
    StopWaiter* waiter = static_cast<StopWaiter*>(data);
    while (!waiter->thread->stop_requested()) waiter->thread->wake_condition().wait(60000);
    // The last thing done before the return, so a thread that was killed in its wait would leave
    // the flag false.
    waiter->finished.store(true);
    return HVErrC_ok;
}

TEST_F(Thread, DestroyingARunningThreadStopsItWithoutKillingIt) {
    StopWaiter waiter;
    waiter.thread = new HVThread;
    waiter.thread->start(&waiter, wait_for_stop, 0);
    // Nothing in the test asks for the stop, so the destructor has to request it, wake the worker
    // and wait for it. The body uses the thread object until it returns, so that object must stay
    // usable during the wait.
    delete waiter.thread;
    EXPECT_TRUE(waiter.finished.load());
}

TEST_F(Thread, AStartedThreadCanBeStartedAgainAfterItsRun) {
    HVThread thread;
    int seen = -1;
    thread.start(&seen, record_thread_number, 0);
    thread.wait_finished();
    // Reset so that the number found at the end can only come from the second run.
    seen = -1;
    // No function or data this time: the thread must reuse those of its first start, which the
    // write to seen proves.
    thread.start(0);
    thread.wait_finished();
    EXPECT_EQ(thread_number_of(thread), seen);
}

// Asks Qt for the priority from inside the running thread, so the test sees what the thread really
// runs with, not merely what start was told.
int record_priority(void* data) {
    *static_cast<QThread::Priority*>(data) = QThread::currentThread()->priority();
    return HVErrC_ok;
}

struct PriorityCase {
    int type;
    QThread::Priority expected;
};

class ThreadPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(ThreadPriority, TypeMapsToTheQtPriority) {
    HVThread thread;
    // Normal priority is not expected by any of the cases, so a body that did not run fails the
    // comparison.
    QThread::Priority seen = QThread::NormalPriority;
    thread.start(&seen, record_priority, GetParam().type);
    thread.wait_finished();
    EXPECT_EQ(GetParam().expected, seen);
}

INSTANTIATE_TEST_SUITE_P(Thread, ThreadPriority,
                         ::testing::Values(PriorityCase{1, QThread::TimeCriticalPriority},
                                           PriorityCase{2, QThread::LowestPriority},
                                           PriorityCase{3, QThread::IdlePriority}));

TEST(ThreadPriorityInherit, AnyOtherTypeInheritsTheStartersPriority) {
    HVThread thread;
    // Starts at a value the test rules out, so the first check also fails if the body never wrote
    // it.
    QThread::Priority seen = QThread::IdlePriority;
    thread.start(&seen, record_priority, 0);
    thread.wait_finished();
    EXPECT_NE(QThread::IdlePriority, seen);
    EXPECT_NE(QThread::TimeCriticalPriority, seen);
}

// Holds a mutex on another thread until released.
struct Holder {
    // The two promises work in opposite directions: the worker sets locked, and the test sets
    // release. A promise can be set only once, so a Holder serves a single run.
    HVMutex* mutex;
    std::promise<void> locked;
    std::promise<void> release;
};

int hold_mutex(void* data) {
    Holder* holder = static_cast<Holder*>(data);
    holder->mutex->lock();
    // Set only after the lock is taken, so a test that returns from waiting on it knows the mutex
    // is held.
    holder->locked.set_value();
    holder->release.get_future().wait();
    holder->mutex->unlock();
    return HVErrC_ok;
}

TEST(Mutex, ATimedLockerDoesNotTakeOrReleaseAnotherThreadsLock) {
    HVMutex mutex;
    Holder holder{&mutex, {}, {}};
    HVThread thread;
    std::future<void> locked = holder.locked.get_future();
    thread.start(&holder, hold_mutex, 0);
    locked.wait();
    {
        // The other thread keeps the lock until it is released further down, so this attempt has
        // to run out.
        HVMutexLocker timed(&mutex, 1);
        EXPECT_FALSE(timed.is_locked());
    }
    // The failed locker has been destroyed by now. Had its destructor unlocked a mutex it never
    // got, this attempt would succeed.
    EXPECT_FALSE(mutex.try_lock(0));
    holder.release.set_value();
    thread.wait_finished();
    EXPECT_TRUE(mutex.try_lock(0));
    mutex.unlock();
}

TEST(Mutex, LockersHoldTheLockForTheirScope) {
    HVMutex mutex;
    {
        HVMutexLocker blocking(&mutex);
        EXPECT_TRUE(blocking.is_locked());
        // The same thread already holds the lock through the locker, so a second attempt by the
        // owner fails as well: the mutex is not recursive.
        EXPECT_FALSE(mutex.try_lock(0));
    }
    {
        // A wait of 0 can succeed only because the locker of the block above released the mutex at
        // its closing brace.
        HVMutexLocker timed(&mutex, 0);
        EXPECT_TRUE(timed.is_locked());
    }
    EXPECT_TRUE(mutex.try_lock(-1));
    EXPECT_EQ(HVErrC_ok, mutex.unlock());
}

TEST(Mutex, ALockerOfNoMutexHoldsNothing) {
    HVMutexLocker blocking(nullptr);
    HVMutexLocker timed(nullptr, 5);
    EXPECT_FALSE(blocking.is_locked());
    EXPECT_FALSE(timed.is_locked());
}

TEST(Mutex, DumpIsTheHeadingOnly) {
    HVMutex mutex;
    std::ostringstream out;
    mutex.dump(out, 1);
    EXPECT_EQ("    HVMutex\n", out.str());
}

TEST(CondVar, AWaitWithoutWakeUpTimesOut) {
    HVCondVar condition;
    EXPECT_FALSE(condition.wait(0));
    EXPECT_FALSE(condition.wait(1));
}

struct Waiter {
    HVCondVar* condition;
    std::atomic<bool> done{false};
    // A plain bool is enough: it is written before done is stored, and the test reads it after
    // seeing done and after wait_finished.
    bool woken = false;
};

int wait_once(void* data) {
    Waiter* waiter = static_cast<Waiter*>(data);
    // The result is true for a wake-up and false for a timeout, so the test can tell which of the
    // two ended the wait.
    waiter->woken = waiter->condition->wait(60000);
    waiter->done.store(true);
    return HVErrC_ok;
}

TEST(CondVar, WakeAllFromAnotherThreadEndsTheWait) {
    HVCondVar condition;
    Waiter waiter;
    waiter.condition = &condition;
    HVThread thread;
    thread.start(&waiter, wait_once, 0);
    // A wake-up before the wait begins is lost, so it is repeated until heard.
    while (!waiter.done.load()) {
        condition.wake_all();
        QThread::yieldCurrentThread();
    }
    thread.wait_finished();
    EXPECT_TRUE(waiter.woken);
}

TEST(CondVar, DumpIsIndentedFourSpacesPerLevel) {
    HVCondVar condition;
    std::ostringstream out;
    condition.dump(out, 2);
    EXPECT_EQ("        HVCondVar\n", out.str());
}

}  // namespace
