#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lxsdk/ui/event_manager.h"

using lxsdk::ui::bind_event;
using lxsdk::ui::event_info;
using lxsdk::ui::event_manager;
using lxsdk::ui::event_object;
using lxsdk::ui::event_type;

namespace {

using event_log = std::vector<std::string>;

// An event object whose handlers write "<name>:<what they saw>" into a shared log, so a
// test can see which handlers ran, in which order, and (under the sanitizers) that none
// ran on a destroyed object.
class probe : public event_object {
public:
    probe(event_log& shared_log, std::string probe_name)
        : log(&shared_log), name(std::move(probe_name)) {}

    void on_event(event_info const& info) {
        log->push_back(name + ":" + std::to_string(static_cast<unsigned>(info.type)) + "/" +
                       std::to_string(info.value));
    }
    void on_plain() { log->push_back(name + ":plain"); }
    void on_hover(bool inside) { log->push_back(name + (inside ? ":in" : ":out")); }

private:
    event_log* log;
    std::string name;
};

event_manager& events() {
    return event_manager::instance();
}

bool fire(event_object& object, event_type type, std::uint64_t value = 0) {
    return events().fire_event(&object, type, value);
}

TEST(EventManager, IdsCountUpFromZero) {
    // The counter lives for the whole process, so only a fresh process sees the first id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            event_log log;
            probe target(log, "target");
            std::uint32_t const first =
                bind_event(&target, event_type::draw, &probe::on_plain, &target);
            std::uint32_t const second =
                bind_event(&target, event_type::draw, &probe::on_plain, &target);
            std::fprintf(stderr, "ids %u %u\n", first, second);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ids 0 1");
}

TEST(EventManager, BoundHandlersReceiveWhatTheirFormAsksFor) {
    event_log log;
    probe target(log, "target");
    probe owner(log, "owner");
    bind_event(&target, event_type::resize, &probe::on_event, &owner);
    bind_event(&target, event_type::draw, &probe::on_plain, &owner);
    bind_event(&target, event_type::mouse_enter, &probe::on_hover, &owner, true);
    bind_event(&target, event_type::mouse_leave, &probe::on_hover, &owner, false);

    event_info seen{};
    events().add_event(&target, &owner, event_type::resize,
                       [&](event_info const& info) { seen = info; });

    std::uint64_t const packed_size = (std::uint64_t{30} << 32) | 40;
    EXPECT_TRUE(fire(target, event_type::resize, packed_size));
    EXPECT_TRUE(fire(target, event_type::draw));
    EXPECT_TRUE(fire(target, event_type::mouse_enter));
    EXPECT_TRUE(fire(target, event_type::mouse_leave));

    EXPECT_EQ(log, (event_log{"owner:12/" + std::to_string(packed_size), "owner:plain", "owner:in",
                              "owner:out"}));
    EXPECT_EQ(seen.sender, &target);
    EXPECT_EQ(seen.type, event_type::resize);
    EXPECT_EQ(seen.value, packed_size);
}

TEST(EventManager, HandlersRunInOrderAndOneAddedDuringFiringWaitsForTheNext) {
    event_log log;
    probe target(log, "target");
    bool added = false;
    events().add_event(&target, &target, event_type::action, [&](event_info const&) {
        log.push_back("first");
        if (!added) {
            added = true;
            events().add_event(&target, &target, event_type::action,
                               [&](event_info const&) { log.push_back("third"); });
        }
    });
    events().add_event(&target, &target, event_type::action,
                       [&](event_info const&) { log.push_back("second"); });

    fire(target, event_type::action);
    EXPECT_EQ(log, (event_log{"first", "second"}));
    log.clear();
    fire(target, event_type::action);
    EXPECT_EQ(log, (event_log{"first", "second", "third"}));
}

TEST(EventManager, HandlersOfOneTypeKeepTheirOrderWhateverIsRemovedAroundThem) {
    // Handlers of two types interleaved on one object, d for draw and r for resize; the
    // removed ones go, then one more of each type joins, last.
    struct {
        std::vector<std::string> removed;
        event_log draws;
        event_log resizes;
        char const* reason;
    } const cases[] = {
        {{}, {"d1", "d2", "d3", "d4"}, {"r1", "r2", "r3"}, "nothing removed"},
        {{"d1"}, {"d2", "d3", "d4"}, {"r1", "r2", "r3"}, "the object's first handler"},
        {{"d2"}, {"d1", "d3", "d4"}, {"r1", "r2", "r3"}, "one between others of its type"},
        {{"d3", "r2"}, {"d1", "d2", "d4"}, {"r1", "r3"}, "the last of each type"},
        {{"r1", "d1", "d2", "d3"}, {"d4"}, {"r2", "r3"}, "every draw before the new one"},
    };
    for (auto const& c : cases) {
        event_log log;
        probe target(log, "target");
        std::vector<std::pair<std::string, std::uint32_t>> ids;
        auto const add = [&](std::string const& name, event_type type) {
            ids.emplace_back(
                name, events().add_event(&target, &target, type,
                                         [&log, name](event_info const&) { log.push_back(name); }));
        };
        add("d1", event_type::draw);
        add("r1", event_type::resize);
        add("d2", event_type::draw);
        add("r2", event_type::resize);
        add("d3", event_type::draw);
        for (auto const& name : c.removed) {
            for (auto const& [added, id] : ids) {
                if (added == name)
                    events().remove_event(id);
            }
        }
        add("d4", event_type::draw);
        add("r3", event_type::resize);

        EXPECT_TRUE(fire(target, event_type::draw)) << c.reason;
        EXPECT_EQ(log, c.draws) << c.reason;
        log.clear();
        EXPECT_TRUE(fire(target, event_type::resize)) << c.reason;
        EXPECT_EQ(log, c.resizes) << c.reason;
    }
}

TEST(EventManager, PairsWithoutHandlerListAnswerFalse) {
    event_log log;
    probe untouched(log, "untouched");
    probe target(log, "target");
    bind_event(&target, event_type::draw, &probe::on_plain, &target);

    EXPECT_FALSE(fire(untouched, event_type::draw)) << "object without table";
    EXPECT_FALSE(events().has_event(&untouched, event_type::draw));
    EXPECT_FALSE(fire(target, event_type::mouse_wheel)) << "table without this type";
    EXPECT_FALSE(events().has_event(&target, event_type::mouse_wheel));
    EXPECT_TRUE(events().has_event(&target, event_type::draw));
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, RemovalLeavesThePairPresentAndIgnoresUnknownIds) {
    event_log log;
    probe target(log, "target");
    std::uint32_t const id = bind_event(&target, event_type::draw, &probe::on_plain, &target);

    events().remove_event(id);
    events().remove_event(id);
    events().remove_event(0xFFFFFFFFu);

    EXPECT_TRUE(events().has_event(&target, event_type::draw));
    EXPECT_TRUE(fire(target, event_type::draw));
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, AnEmptyHandlerRaisesToTheCaller) {
    event_log log;
    probe target(log, "target");
    events().add_event(&target, &target, event_type::application, {});
    EXPECT_THROW(fire(target, event_type::application), std::bad_function_call);
}

TEST(EventManager, DestroyingAnOwnerRemovesWhatItRegisteredElsewhere) {
    event_log log;
    probe target(log, "target");
    auto owner = std::make_unique<probe>(log, "owner");
    bind_event(&target, event_type::draw, &probe::on_plain, owner.get());

    owner.reset();

    EXPECT_TRUE(fire(target, event_type::draw)) << "the emptied list stays";
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, DestroyingATargetRemovesWhatOthersRegisteredOnIt) {
    event_log log;
    probe bystander(log, "bystander");
    auto owner = std::make_unique<probe>(log, "owner");
    auto target = std::make_unique<probe>(log, "target");
    bind_event(target.get(), event_type::draw, &probe::on_plain, owner.get());
    bind_event(&bystander, event_type::draw, &probe::on_plain, &bystander);
    event_object* const gone = target.get();

    target.reset();
    EXPECT_FALSE(events().has_event(gone, event_type::draw));

    // The owner's id now names a handler that no longer exists: removing it at the owner's
    // destruction must leave everyone else alone.
    owner.reset();
    EXPECT_TRUE(fire(bystander, event_type::draw));
    EXPECT_EQ(log, (event_log{"bystander:plain"}));
}

TEST(EventManager, ADyingObjectIsReportedOnlyToThoseWhoRegisteredOnIt) {
    event_log log;
    probe watcher(log, "watcher");
    auto target = std::make_unique<probe>(log, "target");
    bind_event(target.get(), event_type::destroyed, &probe::on_event, &watcher);
    bind_event(target.get(), event_type::destroyed, &probe::on_event, target.get());
    // Destroying a second object from the report is safe: nothing of the first is used.
    auto other = std::make_unique<probe>(log, "other");
    events().add_event(target.get(), &watcher, event_type::destroyed,
                       [&](event_info const&) { other.reset(); });
    bind_event(other.get(), event_type::destroyed, &probe::on_event, &watcher);

    target.reset();
    EXPECT_EQ(log, (event_log{"watcher:34/0", "watcher:34/0"}))
        << "the target's own handler is gone first; the second report is the other's";
    EXPECT_EQ(other, nullptr);
}

TEST(EventManager, AStaleIdNeverReachesANewObjectAtTheSameAddress) {
    // Same address, same handler shape: sooner or later the heap hands the new handler the
    // place where the old one lived, so a few rounds make a stale record meet it.
    alignas(probe) unsigned char storage[sizeof(probe)];
    for (int round = 0; round < 8; ++round) {
        event_log log;
        auto old_owner = std::make_unique<probe>(log, "old owner");
        auto* first = new (storage) probe(log, "first");
        bind_event(first, event_type::draw, &probe::on_plain, old_owner.get());
        first->~probe();

        auto* second = new (storage) probe(log, "second");
        probe new_owner(log, "new owner");
        bind_event(second, event_type::draw, &probe::on_plain, &new_owner);

        old_owner.reset();
        EXPECT_TRUE(fire(*second, event_type::draw));
        EXPECT_EQ(log, (event_log{"new owner:plain"})) << "round " << round;
        second->~probe();
    }
}

// Two handlers on one pair; the first one does something that makes the second one dead
// before the walk reaches it. The second is a member function of `late`, so calling it
// after `late` or the target is gone would run into a destroyed object.
struct firing_scene {
    event_log log;
    std::unique_ptr<probe> target = std::make_unique<probe>(log, "target");
    std::unique_ptr<probe> early = std::make_unique<probe>(log, "early");
    std::unique_ptr<probe> late = std::make_unique<probe>(log, "late");
    std::uint32_t late_id = 0;
};

TEST(EventManager, AHandlerThatDiesDuringFiringIsNotCalled) {
    struct {
        char const* why;
        std::function<void(firing_scene&)> first_handler_does;
    } const cases[] = {
        {"removed by id", [](firing_scene& s) { events().remove_event(s.late_id); }},
        {"its owner destroyed", [](firing_scene& s) { s.late.reset(); }},
        {"the object fired on destroyed", [](firing_scene& s) { s.target.reset(); }},
    };
    for (auto const& c : cases) {
        firing_scene scene;
        event_object* const target = scene.target.get();
        events().add_event(target, scene.early.get(), event_type::action, [&](event_info const&) {
            scene.log.push_back("early");
            c.first_handler_does(scene);
        });
        scene.late_id = bind_event(target, event_type::action, &probe::on_event, scene.late.get());

        EXPECT_TRUE(events().fire_event(target, event_type::action, 1)) << c.why;
        EXPECT_EQ(scene.log, (event_log{"early"})) << c.why;
    }
}

// The running handler itself is what goes away; it still uses its captures afterwards, as
// any handler does that records what it did, so its stored copy must outlive its call.
TEST(EventManager, AHandlerMayRemoveWhatIsRunningIt) {
    struct {
        char const* why;
        std::function<void(firing_scene&, std::uint32_t own_id)> handler_does;
    } const cases[] = {
        {"removes itself", [](firing_scene&, std::uint32_t id) { events().remove_event(id); }},
        {"destroys its owner", [](firing_scene& s, std::uint32_t) { s.early.reset(); }},
        {"destroys the object fired on", [](firing_scene& s, std::uint32_t) { s.target.reset(); }},
    };
    for (auto const& c : cases) {
        firing_scene scene;
        event_object* const target = scene.target.get();
        std::uint32_t own_id = 0;
        std::string const done = std::string("done: ") + c.why;
        own_id = events().add_event(target, scene.early.get(), event_type::action,
                                    [&, done](event_info const&) {
                                        c.handler_does(scene, own_id);
                                        scene.log.push_back(done);
                                    });

        EXPECT_TRUE(events().fire_event(target, event_type::action, 1)) << c.why;
        EXPECT_EQ(scene.log, (event_log{done}));
        if (scene.target) {
            scene.log.clear();
            fire(*scene.target, event_type::action);
            EXPECT_TRUE(scene.log.empty()) << c.why << ": called again";
        }
    }
}

// A handler fires again while its own walk runs: on an object with so many handlers that
// the walks' shared state must grow, and on the pair being walked, where the inner walk
// removes a handler that the outer walk has not reached yet.
TEST(EventManager, NestedFiringsKeepEachWalkApart) {
    event_log log;
    probe target(log, "target");
    probe crowded(log, "crowded");
    constexpr int crowd = 100;
    for (int i = 0; i < crowd; ++i)
        bind_event(&crowded, event_type::draw, &probe::on_plain, &crowded);

    int depth = 0;
    std::uint32_t third_id = 0;
    events().add_event(&target, &target, event_type::action, [&](event_info const& info) {
        log.push_back("first/" + std::to_string(info.value));
        if (depth++ == 0) {
            fire(crowded, event_type::draw);
            fire(target, event_type::action, 2);
        }
    });
    events().add_event(&target, &target, event_type::action, [&](event_info const& info) {
        log.push_back("second/" + std::to_string(info.value));
        if (info.value == 2)
            events().remove_event(third_id);
    });
    third_id = bind_event(&target, event_type::action, &probe::on_event, &target);

    fire(target, event_type::action, 1);

    event_log expected{"first/1"};
    expected.insert(expected.end(), crowd, "crowded:plain");
    expected.insert(expected.end(), {"first/2", "second/2", "second/1"});
    EXPECT_EQ(log, expected);
}

// Records are kept in blocks of ids that are freed once every id in them is gone: stale ids
// into a freed block, a handler that keeps its block alive among thousands of dead ones, and
// registrations that die one by one before their block fills must all still resolve.
TEST(EventManager, IdsSpanningManyRecordBlocksStayExact) {
    // More than twice the block size, so at least two block boundaries fall inside.
    constexpr int crowd_size = 2500;
    event_log log;
    probe keeper(log, "keeper");
    probe target(log, "target");
    std::vector<std::uint32_t> stale;
    for (int i = 0; i < crowd_size; ++i) {
        std::uint32_t const id = bind_event(&target, event_type::draw, &probe::on_plain, &target);
        events().remove_event(id);
        stale.push_back(id);
    }
    std::vector<std::unique_ptr<probe>> crowd;
    for (int i = 0; i < crowd_size; ++i) {
        crowd.push_back(std::make_unique<probe>(log, "crowd"));
        std::uint32_t const id =
            bind_event(crowd.back().get(), event_type::draw, &probe::on_plain, crowd.back().get());
        stale.push_back(id);
        if (i == crowd_size / 2)
            bind_event(&keeper, event_type::draw, &probe::on_plain, &keeper);
    }
    while (!crowd.empty())
        crowd.pop_back();

    for (std::uint32_t const id : stale)
        events().remove_event(id);
    std::uint32_t const later = bind_event(&target, event_type::action, &probe::on_event, &target);
    EXPECT_EQ(later, stale.back() + 1) << "ids go on counting past the freed blocks";
    EXPECT_TRUE(fire(keeper, event_type::draw));
    EXPECT_TRUE(fire(target, event_type::draw)) << "every handler removed, the pair stays";
    EXPECT_TRUE(fire(target, event_type::action, 7));
    EXPECT_EQ(log, (event_log{"keeper:plain", "target:27/7"}));
}

// What a handler holds goes with it: at once when nothing runs, and at the end of the walk
// when a handler removes another that is not running; a callable too large to keep in place
// is no different.
TEST(EventManager, WhatAHandlerHoldsIsReleasedWithIt) {
    struct large_handler {
        std::shared_ptr<int> held;
        char padding[64] = {};
        void operator()(event_info const&) const { ++*held; }
    };
    struct small_handler {
        std::shared_ptr<int> held;
        void operator()(event_info const&) const { ++*held; }
    };
    enum class ending { removed, owner_destroyed, removed_by_a_running_handler };
    struct {
        char const* why;
        bool large;
        ending end;
    } const cases[] = {
        {"small, removed", false, ending::removed},
        {"large, removed", true, ending::removed},
        {"small, its owner destroyed", false, ending::owner_destroyed},
        {"large, its owner destroyed", true, ending::owner_destroyed},
        {"small, removed while another runs", false, ending::removed_by_a_running_handler},
        {"large, removed while another runs", true, ending::removed_by_a_running_handler},
    };
    for (auto const& c : cases) {
        event_log log;
        probe target(log, "target");
        auto owner = std::make_unique<probe>(log, "owner");
        auto const held = std::make_shared<int>(0);
        std::uint32_t const id =
            c.large
                ? events().add_event(&target, owner.get(), event_type::draw, large_handler{held})
                : events().add_event(&target, owner.get(), event_type::draw, small_handler{held});
        fire(target, event_type::draw);
        EXPECT_EQ(*held, 1) << c.why;
        EXPECT_EQ(held.use_count(), 2) << c.why;

        long held_during_walk = 0;
        switch (c.end) {
        case ending::removed:
            events().remove_event(id);
            break;
        case ending::owner_destroyed:
            owner.reset();
            break;
        case ending::removed_by_a_running_handler:
            events().add_event(&target, &target, event_type::action, [&](event_info const&) {
                events().remove_event(id);
                held_during_walk = held.use_count();
            });
            fire(target, event_type::action);
            EXPECT_EQ(held_during_walk, 2) << c.why << ": freed under the running handler";
            break;
        }
        EXPECT_EQ(held.use_count(), 1) << c.why;
        fire(target, event_type::draw);
        EXPECT_EQ(*held, 1) << c.why;
    }
}

// A child that tells its parent when it goes away, as widgets do when they unhook.
class departing_child : public event_object {
public:
    explicit departing_child(event_object& parent_object) : parent(&parent_object) {}
    ~departing_child() override {
        event_manager::instance().fire_event(parent, event_type::child_removed, 0);
    }

private:
    event_object* parent;
};

class watching_parent : public event_object {
public:
    void on_child_removed() { std::fprintf(stderr, "child removed during exit\n"); }
};

// A handler removed during a walk is freed when the walk ends, and what it held may fire
// events of its own as it dies.
TEST(EventManager, WhatARemovedHandlerHeldMayFireWhenItIsFreed) {
    event_log log;
    probe parent(log, "parent");
    probe target(log, "target");
    bind_event(&parent, event_type::child_removed, &probe::on_event, &parent);
    auto child = std::make_shared<departing_child>(parent);
    std::uint32_t id = 0;
    id = events().add_event(&target, &target, event_type::action,
                            [&, child](event_info const&) { events().remove_event(id); });
    child.reset();

    fire(target, event_type::action);
    EXPECT_EQ(log, (event_log{"parent:21/0"}));
    log.clear();
    fire(target, event_type::action);
    fire(parent, event_type::draw);
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, TheManagerOutlivesObjectsDestroyedAtExit) {
    // Objects built before the manager's first use are destroyed after everything that use
    // registered with the exit list; their destructors must still find a working manager.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static watching_parent parent;
            static departing_child child(parent);
            bind_event(&parent, event_type::child_removed, &watching_parent::on_child_removed,
                       &parent);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "child removed during exit");
}

} // namespace
