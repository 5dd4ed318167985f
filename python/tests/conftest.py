"""Hypothesis's settings for the module's tests."""

import os

import hypothesis

# No example database: the tests run from a build folder, and their examples are drawn afresh.
# CI draws the same examples at every run, so that its verdict on a commit is repeatable; a run by
# hand draws new ones and keeps looking.
hypothesis.settings.register_profile("kalvestro", database=None, deadline=None, max_examples=60,
                                     derandomize=bool(os.environ.get("CI")))
hypothesis.settings.load_profile("kalvestro")
