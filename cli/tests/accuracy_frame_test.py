"""The accuracy report as pandas reads it: csv and json each one frame, one set of columns."""

import io
import os
import subprocess

import pandas as pd
import pytest

TABLE = os.environ["KALVESTRO_TABLE"]


def report(fmt):
    done = subprocess.run([TABLE, "accuracy", "--format", fmt], capture_output=True, check=True,
                          env={**os.environ, "LC_ALL": "C.UTF-8"})
    assert done.stderr == b""
    return done.stdout.decode()


@pytest.fixture(scope="module")
def csv_frame():
    return pd.read_csv(io.StringIO(report("csv")))


WORDS = {"section", "measure", "grid", "note"}


def test_csv_reads_as_one_frame_of_numbers_and_words(csv_frame):
    assert list(csv_frame.columns[[0, -1]]) == ["section", "note"]
    for column in csv_frame.columns:
        expected = object if column in WORDS else "float64"
        assert csv_frame[column].dtype == expected, column
    assert list(dict.fromkeys(csv_frame.section)) == [
        "thresholds", "asked", "detection_10", "detection_1", "detection_0.1", "requirements",
        "maxima", "notes"]


def test_every_row_names_its_q_but_the_general_note(csv_frame):
    without_q = csv_frame[csv_frame.q.isna()]
    assert list(without_q.section) == ["notes"]
    assert without_q.note.iloc[0].startswith("p(Riv.) is computed only for")


def test_a_section_is_a_filter_away(csv_frame):
    thresholds = csv_frame[csv_frame.section == "thresholds"].dropna(axis="columns")
    assert list(thresholds.columns) == ["section", "pfa", "q", "tail_of_q", "q_exact", "q_error",
                                        "tail_ratio"]
    pinned = thresholds[thresholds.pfa == 1e-6]
    assert pinned.q.item() == 3.00999999999998
    assert round(pinned.tail_ratio.item()) == 130624
    asked = csv_frame[(csv_frame.section == "asked") & (csv_frame.pfa == 0.01) & (csv_frame.d == 10)]
    assert round(asked.p_riv.item(), 2) == 56.05
    assert round(asked.p_exact.item(), 2) == 28.89


def test_json_is_the_same_frame(csv_frame):
    json_frame = pd.read_json(io.StringIO(report("json")), orient="records", dtype=False)
    assert list(json_frame.columns) == list(csv_frame.columns)
    pd.testing.assert_frame_equal(json_frame.astype(csv_frame.dtypes.to_dict()), csv_frame)
