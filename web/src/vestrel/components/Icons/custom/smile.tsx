import { FaceSlightlySmiling } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvSmile = lucideDrawing(FaceSlightlySmiling, "qvSmile");
