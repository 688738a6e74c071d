import { Globe } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvWorld = lucideDrawing(Globe, "qvWorld");
